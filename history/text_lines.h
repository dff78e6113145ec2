#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The pieces of text handling that the readers of the history file, of results files and of
// event files share.

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Text of one or more ASCII digits.
inline bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

// The runs of text between the characters that break it.
template <typename IsBreak>
std::vector<std::string_view> Words(std::string_view text, IsBreak isBreak)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBreak(text[at]))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !isBreak(text[at]))
            ++at;
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

// The text without the blanks (spaces, tabs) around it.
std::string_view TrimBlanks(std::string_view text);
// The content without a UTF-8 byte-order mark at its start, which editors on some systems write.
std::string_view WithoutByteOrderMark(std::string_view content);
// Text from a file as a message shows it: control bytes and bytes that are not UTF-8 escaped, so
// that no message carries them to a terminal or a log ("\0", "\t", "\r", "\n", else "\xff");
// valid UTF-8 and printable ASCII stay as they are.
std::string EscapedForMessage(std::string_view text);
// A piece of input quoted in a message: the text, or its first limit bytes (no character cut in
// two) followed by "...", escaped as EscapedForMessage does.
std::string CutForMessage(std::string_view text, std::size_t limit);
// The first line of content, without its LF or CRLF end, taken off content.
std::string_view TakeLine(std::string_view& content);
