/*
 * Turns script text into a tree of nodes, one line at a time. Each line is split into words, which
 * either close the innermost open block or become a node under it. The first fault ends the parse
 * with its line number and leaves the resource list empty; nodes are handed over only once every
 * block is closed.
 */
#include "platform/resource_script.h"

#include <cctype>
#include <charconv>

namespace {

bool Tokenise(std::string_view line, std::vector<std::string>& words)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash makes the next character literal, whatever it is: \" gives a quote
                // and \n gives a plain n.
                if (c == '\\' && i < line.size())
                    c = line[i++];
                word += c;
            }
            if (!closed)
                return false;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

}  // namespace

const std::string& ResourceNode::Word(std::size_t index) const
{
    // Static, so that the reference returned for an index past the end stays valid.
    static const std::string none;
    return index < words.size() ? words[index] : none;
}

int ResourceNode::Number(std::size_t index) const
{
    const std::string& word = Word(index);
    int value = 0;
    // The whole word must be a decimal int: "-5" gives -5, while "12a", "+5", an empty word or an
    // overflow gives 0.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() ? value : 0;
}

ResourceScript ParseResourceScript(std::string_view text)
{
    ResourceScript script;
    ResourceNode root;
    // The path from the root to the innermost open block. The pointers stay valid because only the
    // last node's children grow: that may move closed siblings, never a node on the path.
    std::vector<ResourceNode*> open{&root};
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;

        std::vector<std::string> words;
        if (!Tokenise(line, words)) {
            script.error = std::to_string(lineNumber) + ": unclosed quote";
            return script;
        }
        if (words.empty() || words.front().starts_with('#'))
            continue;
        if (words.size() == 1 && words.front() == "}") {
            if (open.size() == 1) {
                script.error = std::to_string(lineNumber) + ": \"}\" without a block";
                return script;
            }
            open.pop_back();
            continue;
        }
        const bool opensBlock = words.back() == "{";
        if (opensBlock)
            words.pop_back();
        ResourceNode node;
        node.kind = words.front();
        node.words.assign(words.begin() + 1, words.end());
        node.line = lineNumber;
        open.back()->children.push_back(std::move(node));
        if (opensBlock)
            open.push_back(&open.back()->children.back());
    }
    // With several blocks left open, the innermost one's opening line is reported.
    if (open.size() != 1) {
        script.error = std::to_string(open.back()->line) + ": block not closed";
        return script;
    }
    script.resources = std::move(root.children);
    return script;
}

bool SameResourceName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
