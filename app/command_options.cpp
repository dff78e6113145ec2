/*
 * Holds the table of command-line options and derives three things from it: the entry that a typed
 * name calls, the plain text of --help, and roff source for the manual page. Both texts walk the
 * same table from top to bottom, so an entry added there turns up in each of them. The help side
 * lays words out in fixed columns, while the roff side picks a font for each word by comparing it
 * with the table's own placeholders. The only shared state is constant, so the functions need no
 * order of calls.
 */
#include "app/command_options.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace {

// Stands ahead of Options because the --play entry refers to it as its list of items.
// IsPlaceholder takes a term's words in capitals, such as ID or NAME, for values, so the words to
// be typed as they are have to stay in lower case.
constexpr std::array PlayEvents{
    OptionItem{"button ID", "click the push button ID of the front window"},
    OptionItem{"menu ID", "choose the item ID of the front window's menu"},
    OptionItem{"lbutton X Y", "press the left mouse button at (X, Y)"},
    OptionItem{"rbutton X Y", "press the right mouse button at (X, Y)"},
    OptionItem{"dialog close", "close the open dialog"},
    OptionItem{"key NAME",
               "press the key NAME on the front window's picture: Left, Right, Up, Down, Space, Return, "
               "Enter or Menu (the context-menu key), with Shift as Shift+NAME"},
};

// The order here is the order of both listings. Several names in one entry are parted by a comma
// and a blank, which is where NamesOf splits them. FindCommandOption hands out pointers into this
// array, so an entry's address serves as its identity.
constexpr std::array Options{
    CommandOption{"RESULTS",
                  "",
                  "open the results file RESULTS, as a file manager's \"Open with\" does: start the program, or bring "
                  "the running copy to the front, and show the import dialog for RESULTS, as a drop on the main "
                  "window does",
                  {},
                  "Import writes the history and the program goes on with it, Cancel leaves it as it was; RESULTS is "
                  "never changed. While a view or a dialog is open, a message says to close it first."},
    CommandOption{"--history",
                  "FILE",
                  "use the draw history in FILE (CSV) instead of the user's data file, and save new draws there; "
                  "when FILE does not exist yet, start from the built-in history",
                  {},
                  "The first save creates FILE."},
    CommandOption{"--export-history", "FILE",
                  "write the history in use to FILE (CSV) and exit: the one of --history, else the user's data "
                  "file, else the built-in one"},
    CommandOption{"--import",
                  "RESULTS",
                  "merge the draws of the results file RESULTS, as a lottery or a results site publishes it, into "
                  "the history in use (that of --history, else the user's data file), print what changed and exit",
                  {},
                  "No display is needed. A data file that does not exist yet is made from the built-in history. "
                  "The summary says first how the file was read (the separator, the columns of the date, the "
                  "numbers, the bonus and a sequence number, the columns ignored, the dates covered), then how many "
                  "draws were added, how many missing draws were left between them (seven 0), how many missing "
                  "draws were filled in, how many were unchanged, the conflicts, the skipped lines, the extra "
                  "draws and the moved draws; then each conflict is listed with both sets of numbers, each moved "
                  "draw, and the skipped lines grouped by reason, each with its count and first line, as "
                  "RESULTS:LINE: COUNT lines why. The history is written as a saved draw is, whole or not at all; "
                  "RESULTS is never changed, and a file of another game is refused whole. With a display, "
                  "dropping a results file on the main window, or opening one with the program, shows the same "
                  "summary in a dialog. What a results file may hold is described below."},
    CommandOption{"--dry-run", "", "with --import: print what would change and write nothing"},
    CommandOption{"--prefer-import", "",
                  "with --import: where the history and RESULTS hold one draw with other numbers, take the numbers "
                  "of RESULTS (the history keeps its own otherwise)"},
    CommandOption{"--high-contrast", "",
                  "draw every text in a colour that stands at least 4.5:1 against its ground, darker in its own "
                  "hue where the usual one does not"},
    CommandOption{"--seed", "N",
                  "seed the random generator with N, a number from 0 to 4294967295, and each later seeding with "
                  "the next number, instead of the time of day, so that a run repeats"},
    CommandOption{"--play", "EVENTS",
                  "apply the events of the file EVENTS, one a line; blank lines and lines starting with # are "
                  "skipped:",
                  PlayEvents,
                  "A line that is no event, or a button or menu item that the front window lacks, ends the run with "
                  "status 2."},
    CommandOption{"--screenshot", "OUT.png",
                  "write the front window's client area (640 by 440 pixels) as a PNG; while a dialog is open, the "
                  "dialog"},
    CommandOption{"--state", "OUT.json",
                  "write the shared state, the open windows (captions, buttons, menus, drawn texts and what a screen "
                  "reader reads from them) and the open dialog as JSON"},
    CommandOption{"-h, --help", "", "show the options and exit"},
    CommandOption{"--version", "", "show the version and exit"},
};

// The names of an option, "-h, --help" being two.
std::vector<std::string_view> NamesOf(const CommandOption& option)
{
    std::vector<std::string_view> names;
    std::string_view rest = option.names;
    // Each round cuts off one name together with its two-character separator: "-h, --help" yields
    // "-h" and leaves "--help" for the push below. A lone name skips the loop.
    for (std::size_t comma; (comma = rest.find(", ")) != std::string_view::npos; rest.remove_prefix(comma + 2))
        names.push_back(rest.substr(0, comma));
    names.push_back(rest);
    return names;
}

// Splits at blanks and drops empty pieces, so repeated, leading or trailing blanks yield no word
// and an empty text gives an empty list. RoffText depends on this when it reads word[0]. The views
// point into text, which has to outlive them.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < text.size();) {
        // For the last word find gives npos, which min turns into the text's size; start then
        // becomes size + 1 and the loop ends.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Widths count characters. An option's text has 96 - 25 = 71 of them to a line, an event's text 96
// - 42 = 54.
constexpr std::size_t HelpWidth = 96;
constexpr std::size_t HelpTextColumn = 25;
constexpr std::size_t HelpItemTextColumn = 42;

// Appends text from column `column`, wrapped at HelpWidth; the first line goes on from `at`.
void AppendWrapped(std::string& out, std::string_view text, std::size_t at, std::size_t column)
{
    // A head that reaches the column gets a line to itself, so that head and text never touch. "
    // --export-history FILE" is 23 characters long, so two blanks lead to column 25; with 25 or
    // more the text would start on the next line.
    if (at >= column) {
        out += '\n';
        at = 0;
    }
    out.append(column - at, ' ');
    std::size_t used = column;
    bool lineStart = true;
    for (std::string_view word : Words(text)) {
        // The 1 counts the blank before the word, and a word that ends exactly at the width still
        // fits. At the start of a line the test is skipped, so a word too long for any line goes
        // out whole instead of leaving an empty line before it.
        if (!lineStart && used + 1 + word.size() > HelpWidth) {
            out += '\n';
            out.append(column, ' ');
            used = column;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++used;
        }
        out += word;
        used += word.size();
        lineStart = false;
    }
    out += '\n';
}

// Tells whether a word stands for a value: it is the value of some option, such as FILE or
// OUT.png, or a word in capitals from an item's term, such as X. The test for capitals keeps out
// "button", which is a word of "button ID" too. Whole words are compared, so punctuation has to be
// stripped beforehand.
bool IsPlaceholder(std::string_view word)
{
    for (const CommandOption& option : Options) {
        if (!option.value.empty() && word == option.value)
            return true;
        for (const OptionItem& item : option.items)
            for (std::string_view term : Words(item.term))
                if (term == word
                    && std::all_of(term.begin(), term.end(), [](unsigned char c) { return std::isupper(c); }))
                    return true;
    }
    return false;
}

// roff takes a backslash as the start of an escape and may print a bare hyphen as something other
// than the minus sign that a user types, so both are spelled out: --seed becomes \-\-seed.
std::string RoffEscaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// A word of the manual page: an option's name in bold, a value that an option or an event takes
// in italics, and the punctuation around it, as in "(that of --history," or "RESULTS:LINE:", plain.
std::string RoffWord(std::string_view word)
{
    const std::size_t begin = std::min(word.find_first_not_of("(\""), word.size());
    // When nothing but punctuation is found, npos + 1 wraps round to 0 and max lifts it back to
    // begin, which leaves an empty core. For "--history," the last character kept is at 8, so end
    // is 9 and the comma stays outside.
    const std::size_t end = std::max(begin, word.find_last_not_of(",;:.)\"") + 1);
    std::string_view core = word.substr(begin, end - begin);
    const bool option = core.starts_with("--") || core == "-h";
    // Cuts a value at its first colon: "RESULTS:LINE:" has the core "RESULTS:LINE", which shrinks
    // to RESULTS. Without a colon, npos keeps the core whole.
    if (!option)
        core = core.substr(0, core.find(':'));
    const char* font = option ? "\\fB" : !core.empty() && IsPlaceholder(core) ? "\\fI" : nullptr;
    if (!font)
        return RoffEscaped(word);
    std::string out = RoffEscaped(word.substr(0, begin));
    // The tail is measured from the core as cut above, so ":LINE:" comes back here in the plain
    // font.
    out.append(font).append(RoffEscaped(core)).append("\\fR").append(RoffEscaped(word.substr(begin + core.size())));
    return out;
}

// Text of the manual page, each sentence on a line of its own so that roff puts a sentence's
// space after it, and no line starting with a character that roff reads as a request.
std::string RoffText(std::string_view text)
{
    std::string out;
    bool sentenceEnded = false;
    for (std::string_view word : Words(text)) {
        // A line break needs both a full stop before and a capital after, so a full stop followed
        // by a lower-case word does not break the line.
        if (!out.empty())
            out += sentenceEnded && std::isupper(static_cast<unsigned char>(word[0])) ? '\n' : ' ';
        sentenceEnded = word.ends_with('.');
        // The escape \& prints nothing, but with it in front the dot or apostrophe is no longer
        // the first character of the line, and roff sets it as text.
        if ((out.empty() || out.back() == '\n') && (word[0] == '.' || word[0] == '\''))
            out += "\\&";
        out += RoffWord(word);
    }
    return out;
}

// A sentence of the manual page from the words of --help.
std::string Sentence(std::string_view help)
{
    std::string text(help);
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // A help text ending in a colon, as that of --play does, leads into its list of items and gets
    // no full stop.
    if (!text.ends_with(':'))
        text += '.';
    return text;
}

// Unlike RoffWord, leaves no word plain: what is typed as it stands is bold, a value is in
// italics, so "button ID" becomes \fBbutton\fR \fIID\fR. The name RESULTS turns out in italics as
// well, because --import takes a value called that.
std::string RoffTerm(std::string_view term)
{
    std::string out;
    for (std::string_view word : Words(term)) {
        if (!out.empty())
            out += ' ';
        out.append(IsPlaceholder(word) ? "\\fI" : "\\fB").append(RoffEscaped(word)).append("\\fR");
    }
    return out;
}

}  // namespace

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be local to its source file.
const std::span<const CommandOption> CommandOptions = Options;

// Compares whole names, so neither an abbreviation nor "--seed=5" is found. -h and --help give the
// same address, which lets ParseCommandLine notice a repeated option by its pointer.
const CommandOption* FindCommandOption(std::string_view name)
{
    for (const CommandOption& option : Options)
        for (std::string_view known : NamesOf(option))
            if (known == name)
                return &option;
    return nullptr;
}

std::string OptionsHelp()
{
    std::string out;
    for (const CommandOption& option : Options) {
        std::string head = "  " + std::string(option.names);
        if (!option.value.empty())
            head.append(" ").append(option.value);
        out += head;
        // The head is already in out, so its length tells AppendWrapped how far the line has come.
        AppendWrapped(out, option.help, head.size(), HelpTextColumn);
        for (const OptionItem& item : option.items) {
            // Terms are set two columns further in than the option's text: 27 blanks and "button
            // ID" make 36 characters, and six more blanks lead to column 42.
            const std::string term = std::string(HelpTextColumn + 2, ' ') + std::string(item.term);
            out += term;
            AppendWrapped(out, item.text, term.size(), HelpItemTextColumn);
        }
    }
    return out;
}

// Each option becomes a .TP paragraph, in which roff takes the next input line as the tag and what
// follows as the body. Names and value therefore have to be on one line, with the line break only
// after them. The items are .TP paragraphs of their own, indented between .RS and .RE.
std::string OptionsManual()
{
    std::string out;
    for (const CommandOption& option : Options) {
        out += ".TP\n";
        std::string names;
        for (std::string_view name : NamesOf(option))
            names.append(names.empty() ? "" : ", ").append(RoffTerm(name));
        out += names;
        if (!option.value.empty())
            out.append(" ").append(RoffTerm(option.value));
        out.append("\n").append(RoffText(Sentence(option.help))).append("\n");
        if (!option.items.empty()) {
            out += ".RS\n";
            for (const OptionItem& item : option.items)
                out.append(".TP\n").append(RoffTerm(item.term)).append("\n").append(RoffText(item.text)).append("\n");
            out += ".RE\n";
        }
        // Without items, .IP opens a further paragraph at the same indent as the option's text;
        // after a list, the text follows .RE directly.
        if (!option.more.empty())
            out.append(option.items.empty() ? "" : ".IP\n").append(RoffText(option.more)).append("\n");
    }
    return out;
}
