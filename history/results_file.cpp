#include "history/results_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>

#include "history/history_file.h"
#include "history/text_lines.h"

namespace {

constexpr std::size_t NumbersPerDraw = 7;
constexpr int HighestNumber = 54;
// Numbers above this are typing errors of a line, not the numbers of another game.
constexpr int HighestOtherGameNumber = 99;
constexpr int HighestMonthNumber = 12;
// The lines at the top of the file that choose its separator and header.
constexpr std::size_t SampleLines = 50;
constexpr std::size_t QuotedTextLimit = 40;
// How many fields a date may span, and after how many leading fields it must start, on a line
// without a header.
constexpr std::size_t DateFieldsLimit = 4;
constexpr std::size_t LeadingFieldsLimit = 6;
// Days a moved draw may lie off its calendar draw.
constexpr int MovedDaysLimit = 2;
constexpr const char* OtherGame = "this history is 6 of 54 with a bonus number, drawn on Wednesdays and Saturdays";

std::string Quoted(std::string_view text)
{
    return std::string("\"").append(CutForMessage(text, QuotedTextLimit)).append("\"");
}

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsLower(c) || IsUpper(c); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

int NumberOf(std::string_view digits)
{
    int value = 0;
    for (const char digit : digits)
        value = std::min(value * 10 + (digit - '0'), 1'000'000);
    return value;
}

std::string LowerText(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

struct SourceLine {
    int number;
    std::string_view text;
};

// The first line of content, ended by LF, CRLF or a CR alone (as old Mac programs write), taken
// off content.
std::string_view TakeResultsLine(std::string_view& content)
{
    const std::size_t end = content.find_first_of("\r\n");
    const std::string_view line = content.substr(0, end);
    if (end == std::string_view::npos) {
        content = {};
        return line;
    }
    const std::size_t next
        = content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n' ? end + 2 : end + 1;
    content.remove_prefix(next);
    return line;
}

// The lines that hold anything; no more than one past the line limit.
std::vector<SourceLine> SplitLines(std::string_view content)
{
    content = WithoutByteOrderMark(content);
    std::vector<SourceLine> lines;
    int number = 0;
    while (!content.empty()) {
        ++number;
        const std::string_view line = TakeResultsLine(content);
        if (!TrimBlanks(line).empty())
            lines.push_back({number, line});
        if (lines.size() > ResultsLineLimit)
            break;
    }
    return lines;
}

// What a file that is no results table is, from its first bytes; empty for a text to read.
std::string OtherKindOfFile(std::string_view content)
{
    if (content.starts_with("PK\x03\x04"))
        return "an Excel workbook (.xlsx): save it as CSV";
    if (content.starts_with("\xD0\xCF\x11\xE0"))
        return "an Excel workbook (.xls): save it as CSV";
    if (content.starts_with("%PDF"))
        return "a PDF document: save the results as CSV";
    content = WithoutByteOrderMark(content);
    const std::size_t first = content.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const char opening = content[first];
    if (opening == '{' || opening == '[')
        return "a JSON file: save the results as CSV";
    if (opening == '<') {
        const std::string start = LowerText(content.substr(first, 1024));
        if (start.find("<html") != std::string::npos || start.find("<!doctype html") != std::string::npos
            || start.find("<table") != std::string::npos)
            return "an HTML page: save the results as CSV";
        return "an XML or HTML file: save the results as CSV";
    }
    return {};
}

// --- Fields -----------------------------------------------------------------------------------

enum class Separator { Tab, Semicolon, Comma, Blanks };
// In the order that settles a tie.
constexpr std::array<Separator, 4> Separators
    = {Separator::Tab, Separator::Semicolon, Separator::Comma, Separator::Blanks};

struct SeparatorShape {
    char character;  // for blanks, one blank
    const char* name;
};

SeparatorShape ShapeOf(Separator separator)
{
    constexpr std::array<SeparatorShape, 4> Shapes
        = {{{'\t', "tabs"}, {';', "semicolons"}, {',', "commas"}, {' ', "blanks"}}};
    return Shapes[static_cast<std::size_t>(separator)];
}

char SeparatorCharacter(Separator separator) { return ShapeOf(separator).character; }

// The fields of a line, each without the blanks around it. A field in double quotes may hold the
// separator, and "" inside it stands for one quote.
std::vector<std::string> SplitFields(std::string_view line, Separator separator)
{
    const char mark = SeparatorCharacter(separator);
    const auto atSeparator
        = [&](std::size_t at) { return separator == Separator::Blanks ? IsBlank(line[at]) : line[at] == mark; };
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && IsBlank(line[at]) && line[at] != mark)
            ++at;
        std::string field;
        if (at < line.size() && line[at] == '"') {
            for (++at; at < line.size(); ++at) {
                if (line[at] != '"') {
                    field += line[at];
                } else if (at + 1 < line.size() && line[at + 1] == '"') {
                    field += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        }
        while (at < line.size() && !atSeparator(at))
            field += line[at++];
        fields.emplace_back(TrimBlanks(field));
        if (at == line.size())
            break;
        // Past the separator; blanks at the end of a line end no field.
        ++at;
        if (separator == Separator::Blanks) {
            while (at < line.size() && IsBlank(line[at]))
                ++at;
            if (at == line.size())
                break;
        }
    }
    return fields;
}

bool IsNumberListSeparator(char c) { return IsBlank(c) || c == '-' || c == ','; }

// A field of numbers only: one, or several between blanks, dashes or commas.
bool HoldsOnlyNumbers(std::string_view field)
{
    return std::any_of(field.begin(), field.end(), IsDigit)
        && std::all_of(field.begin(), field.end(), [](char c) { return IsDigit(c) || IsNumberListSeparator(c); });
}

void AppendNumberTexts(std::string_view field, std::vector<std::string>& numbers)
{
    for (const std::string_view number : Words(field, IsNumberListSeparator))
        numbers.emplace_back(number);
}

std::string JoinFields(const std::vector<std::string>& fields, std::size_t first, std::size_t end, Separator separator)
{
    // A comma inside a date ("Jun 3, 1987") is followed by a blank.
    const std::string between = separator == Separator::Comma ? ", " : std::string(1, SeparatorCharacter(separator));
    std::string joined;
    for (std::size_t index = first; index < end; ++index) {
        if (index > first)
            joined += between;
        joined += fields[index];
    }
    return joined;
}

// --- Dates ------------------------------------------------------------------------------------

// A date as the file gives it: whole, or day and month in the order that the file settles.
struct SourceDate {
    bool dayMonthPair = false;
    bool twoDigitYear = false;
    Calendar::CalendarDate date{};  // with a pair: only the year
    int first = 0;  // a pair's fields, in the file's order
    int second = 0;
    int weekday = -1;  // 0..6 when the file names it
};

enum class DayOrder { DayFirst, MonthFirst };

Calendar::CalendarDate Reading(const SourceDate& date, DayOrder order)
{
    if (!date.dayMonthPair)
        return date.date;
    if (order == DayOrder::DayFirst)
        return {date.date.year, date.second, date.first};
    return {date.date.year, date.first, date.second};
}

// A two-digit year in the century that puts it in the calendar of draws, 1987 to 2077.
int FullYear(std::string_view digits)
{
    const int year = NumberOf(digits);
    if (digits.size() != 2)
        return year;
    return year <= 77 ? 2000 + year : 1900 + year;
}

// A time after a date: "00:00:00", "00:00:00.000", "20:00".
bool IsTimeOfDay(std::string_view text)
{
    return !text.empty() && IsDigit(text[0]) && text.find(':') != std::string_view::npos
        && std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == ':' || c == '.'; });
}

// "1987-06-03", "19870603", "03/06/1987", "6.3.87", "03-06-1987", "1987-06-03T00:00:00.000".
std::optional<SourceDate> NumericDate(std::string_view text)
{
    SourceDate date;
    if (text.size() == 8 && AllDigits(text)) {
        date.date = {NumberOf(text.substr(0, 4)), NumberOf(text.substr(4, 2)), NumberOf(text.substr(6, 2))};
        return date;
    }
    std::array<std::string_view, 3> groups;
    char mark = 0;
    for (std::size_t group = 0; group < 3; ++group) {
        std::size_t length = 0;
        while (length < text.size() && IsDigit(text[length]))
            ++length;
        if (length == 0 || length > 4)
            return std::nullopt;
        groups[group] = text.substr(0, length);
        text.remove_prefix(length);
        if (group == 2)
            break;
        if (text.empty() || (text[0] != '/' && text[0] != '.' && text[0] != '-') || (mark && text[0] != mark))
            return std::nullopt;
        mark = text[0];
        text.remove_prefix(1);
    }
    if (groups[0].size() == 4 && groups[1].size() <= 2 && groups[2].size() <= 2) {
        if (!text.empty() && !((text[0] == 'T' || IsBlank(text[0])) && IsTimeOfDay(TrimBlanks(text.substr(1)))))
            return std::nullopt;
        date.date = {NumberOf(groups[0]), NumberOf(groups[1]), NumberOf(groups[2])};
        return date;
    }
    if (!text.empty())
        return std::nullopt;
    if ((groups[2].size() == 4 || groups[2].size() == 2) && groups[0].size() <= 2 && groups[1].size() <= 2) {
        date.dayMonthPair = true;
        date.twoDigitYear = groups[2].size() == 2;
        date.date.year = FullYear(groups[2]);
        date.first = NumberOf(groups[0]);
        date.second = NumberOf(groups[1]);
        return date;
    }
    return std::nullopt;
}

// The index (1..12, or 0..6 for weekdays) of a name given whole or by its first three letters
// or more; -1 for none.
int NameIndex(std::string_view word, const char* const* names, int first, int last)
{
    if (word.size() < 3)
        return -1;
    for (int index = first; index <= last; ++index) {
        const std::string_view name = names[index];
        if (word.size() <= name.size()
            && std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) { return Lower(a) == Lower(b); }))
            return index;
    }
    return -1;
}

// A day of the month: "3", "03", "3rd".
int DayNumber(std::string_view word)
{
    std::size_t digits = 0;
    while (digits < word.size() && IsDigit(word[digits]))
        ++digits;
    if (digits == 0 || digits > 2)
        return -1;
    const std::string suffix = LowerText(word.substr(digits));
    if (!suffix.empty() && suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th")
        return -1;
    return NumberOf(word.substr(0, digits));
}

// "Jun 3, 1987", "3 June 1987", "Wed, 03 Jun 1987", "Wednesday 3rd June 1987", "03-Jun-87".
std::optional<SourceDate> NamedMonthDate(std::string_view text)
{
    std::vector<std::string_view> words
        = Words(text, [](char c) { return IsBlank(c) || c == ',' || c == '.' || c == '-' || c == '/'; });
    SourceDate date;
    if (words.size() == 4) {
        date.weekday = NameIndex(words[0], Calendar::WeekdayNames, 0, 6);
        if (date.weekday < 0)
            return std::nullopt;
        words.erase(words.begin());
    }
    if (words.size() != 3 || (words[2].size() != 4 && words[2].size() != 2) || !AllDigits(words[2]))
        return std::nullopt;
    int month = NameIndex(words[0], Calendar::MonthNames, 1, 12);
    int day = DayNumber(words[1]);
    if (month < 0) {
        month = NameIndex(words[1], Calendar::MonthNames, 1, 12);
        day = DayNumber(words[0]);
    }
    if (month < 0 || day < 0)
        return std::nullopt;
    date.twoDigitYear = words[2].size() == 2;
    date.date = {FullYear(words[2]), month, day};
    return date;
}

std::optional<SourceDate> ParseDate(std::string_view text)
{
    text = TrimBlanks(text);
    if (text.empty() || (!IsDigit(text[0]) && !IsLetter(text[0])))
        return std::nullopt;
    if (std::optional<SourceDate> numeric = NumericDate(text))
        return numeric;
    return NamedMonthDate(text);
}

// Three fields that give a date between them: month, day and year, or year, month and day.
std::optional<std::string> DateOfThreeFields(std::string_view a, std::string_view b, std::string_view c)
{
    if (!AllDigits(a) || !AllDigits(b) || !AllDigits(c))
        return std::nullopt;
    if (a.size() <= 2 && b.size() <= 2 && c.size() == 4)
        return std::string(a) + "/" + std::string(b) + "/" + std::string(c);
    if (a.size() == 4 && b.size() <= 2 && c.size() <= 2)
        return std::string(a) + "-" + std::string(b) + "-" + std::string(c);
    return std::nullopt;
}

// --- The header -------------------------------------------------------------------------------

struct Column {
    enum class Kind { Unknown, Date, Year, Month, Day, Number, AllNumbers, Bonus, Sequence } kind = Kind::Unknown;
    int position = 0;  // 1.. for a Number
    bool barePlace = false;  // a name that is only a place, "2" after "Winning Number 1"
};

// The words of a name in lower case, split at blanks, punctuation, between letters and digits and
// before a capital that follows a small letter: "NUMBER DRAWN 1", "drwtNo1" and "Num1" give
// {"number", "drawn", "1"}, {"drwt", "no", "1"} and {"num", "1"}.
std::vector<std::string> NameWords(std::string_view name)
{
    std::vector<std::string> words;
    std::string word;
    char previous = 0;
    for (const char c : name) {
        const bool letterOrDigit = IsLetter(c) || IsDigit(c);
        const bool breaks
            = !letterOrDigit || (IsDigit(c) != IsDigit(previous) && previous != 0) || (IsUpper(c) && IsLower(previous));
        if (breaks && !word.empty()) {
            words.push_back(word);
            word.clear();
        }
        if (letterOrDigit)
            word += Lower(c);
        previous = letterOrDigit ? c : 0;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool HasWord(const std::vector<std::string>& words, std::initializer_list<std::string_view> wanted)
{
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        return std::find(wanted.begin(), wanted.end(), word) != wanted.end();
    });
}

// The place a name gives a number: "1", "1st", "first"; 0 for none or more than one.
int PlaceOf(const std::vector<std::string>& words)
{
    constexpr std::array<std::string_view, 10> Ordinals
        = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"};
    int place = 0;
    int places = 0;
    for (const std::string& word : words) {
        if (AllDigits(word) && word.size() <= 2) {
            place = NumberOf(word);
            ++places;
        }
        const auto ordinal = std::find(Ordinals.begin(), Ordinals.end(), word);
        if (ordinal != Ordinals.end()) {
            place = static_cast<int>(ordinal - Ordinals.begin()) + 1;
            ++places;
        }
    }
    return places == 1 ? place : 0;
}

Column ColumnNamed(std::string_view header)
{
    using Kind = Column::Kind;
    const std::vector<std::string> words = NameWords(header);
    if (words.empty())
        return {};
    if (HasWord(words, {"sequence", "seq", "type", "drawtype"}))
        return {Kind::Sequence};
    const bool dateWord = std::any_of(words.begin(), words.end(), [](const std::string& word) {
        return word == "date" || (word.size() > 4 && word.ends_with("date") && !word.ends_with("update"));
    });
    if (dateWord)
        return {Kind::Date};
    if (words.size() == 1 && words[0] == "year")
        return {Kind::Year};
    if (words.size() == 1 && words[0] == "month")
        return {Kind::Month};
    if (words.size() == 1 && words[0] == "day")
        return {Kind::Day};
    if (HasWord(words, {"bonus", "bonusball", "bonusnumber", "extra", "additional", "supplementary", "supp"}))
        return {Kind::Bonus};
    // Columns of other figures that name a number or a ball: prizes, winners, ball sets, stars.
    if (HasWord(words,
                {"set", "machine", "winner", "winners", "prize", "prizes", "division", "payout", "jackpot", "star",
                 "stars", "lucky", "power", "powerball", "mega", "megaball", "sales", "amount"}))
        return {};
    const int place = PlaceOf(words);
    if (place == 0
        && HasWord(words,
                   {"numbers", "balls", "results", "combination", "combinations", "winningnumbers", "drawnnumbers"}))
        return {Kind::AllNumbers};
    if (place > 0 && words.size() == 1)
        return {Kind::Number, place, true};
    if (place > 0
        && HasWord(words, {"number", "num", "no", "nr", "nbr", "ball", "drawn", "winning", "main", "n", "wn"}))
        return {Kind::Number, place};
    return {};
}

// Where the parts of a draw stand on a line.
struct Layout {
    Separator separator = Separator::Comma;
    bool hasHeader = false;
    std::vector<std::string> names;  // the header's own names
    std::optional<std::size_t> dateColumn;
    std::array<std::size_t, 3> dateParts{};  // year, month and day columns, without a date column
    bool datePartsUsed = false;
    std::vector<std::size_t> numberColumns;  // the six places, or the one column of all
    bool allNumbersColumn = false;
    std::optional<std::size_t> bonusColumn;
    std::optional<std::size_t> sequenceColumn;
    // Without a header: the leading field that holds a sequence number.
    std::optional<std::size_t> leadingSequence;
};

std::string ColumnName(const Layout& layout, std::size_t column)
{
    return "column " + std::to_string(column + 1) + " " + Quoted(layout.names[column]);
}

// What a header line gives: no layout when it names no known column; otherwise the layout, or
// problem says why the file cannot be read with it.
std::optional<Layout> HeaderLayout(const std::vector<std::string>& names, Separator separator, std::string& problem)
{
    using Kind = Column::Kind;
    Layout layout;
    layout.separator = separator;
    layout.hasHeader = true;
    layout.names = names;
    std::vector<Column> columns;
    bool known = false;
    for (const std::string& name : names) {
        Column column = ColumnNamed(name);
        // A bare place only continues the numbers before it.
        if (column.barePlace
            && (columns.empty() || columns.back().kind != Kind::Number
                || columns.back().position != column.position - 1))
            column = {};
        known = known || (column.kind != Kind::Unknown && column.kind != Kind::Day && column.kind != Kind::Sequence);
        columns.push_back(column);
    }
    if (!known)
        return std::nullopt;

    std::map<int, std::vector<std::size_t>> numbers;  // by place
    std::map<Kind, std::vector<std::size_t>> byKind;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (columns[index].kind == Kind::Number)
            numbers[columns[index].position].push_back(index);
        else
            byKind[columns[index].kind].push_back(index);
    }
    const std::vector<std::size_t>& dates = byKind[Kind::Date];
    const std::vector<std::size_t>& years = byKind[Kind::Year];
    const std::vector<std::size_t>& months = byKind[Kind::Month];
    const std::vector<std::size_t>& days = byKind[Kind::Day];
    const std::vector<std::size_t>& allNumbers = byKind[Kind::AllNumbers];
    std::vector<std::size_t>& bonuses = byKind[Kind::Bonus];
    const std::vector<std::size_t>& sequences = byKind[Kind::Sequence];
    const auto twice = [&](const std::vector<std::size_t>& found) {
        if (found.size() < 2)
            return false;
        if (names[found[0]] == names[found[1]])
            problem = "the header names " + Quoted(names[found[0]]) + " twice, in columns "
                + std::to_string(found[0] + 1) + " and " + std::to_string(found[1] + 1);
        return true;
    };
    for (const auto& [place, found] : numbers)
        if (twice(found)) {
            if (problem.empty())
                problem = "the header names number " + std::to_string(place) + " twice: " + ColumnName(layout, found[0])
                    + " and " + ColumnName(layout, found[1]);
            return std::nullopt;
        }
    if (twice(dates)) {
        if (problem.empty())
            problem = "two date columns, " + ColumnName(layout, dates[0]) + " and " + ColumnName(layout, dates[1])
                + ": which one dates the draw cannot be told";
        return std::nullopt;
    }
    // Beside a "Bonus" column, an "Extra" or "Additional" one is some other figure.
    const std::size_t namedBonus
        = static_cast<std::size_t>(std::count_if(bonuses.begin(), bonuses.end(), [&](std::size_t column) {
              return HasWord(NameWords(names[column]), {"bonus"});
          }));
    if (namedBonus == 1)
        bonuses.erase(std::remove_if(bonuses.begin(), bonuses.end(),
                                     [&](std::size_t column) { return !HasWord(NameWords(names[column]), {"bonus"}); }),
                      bonuses.end());
    if (twice(bonuses)) {
        if (problem.empty())
            problem = "two bonus columns, " + ColumnName(layout, bonuses[0]) + " and " + ColumnName(layout, bonuses[1])
                + ": the file is of another game; " + OtherGame;
        return std::nullopt;
    }
    if (twice(allNumbers) || twice(sequences)) {
        if (problem.empty()) {
            const std::vector<std::size_t>& found = allNumbers.size() > 1 ? allNumbers : sequences;
            problem = "two columns of the same kind, " + ColumnName(layout, found[0]) + " and "
                + ColumnName(layout, found[1]);
        }
        return std::nullopt;
    }

    if (!dates.empty()) {
        layout.dateColumn = dates[0];
    } else if (!years.empty() && !months.empty() && !days.empty()) {
        layout.dateParts = {years[0], months[0], days[0]};
        layout.datePartsUsed = true;
    } else {
        problem = "the header names no date column";
        return std::nullopt;
    }
    if (!sequences.empty())
        layout.sequenceColumn = sequences[0];

    const int highestPlace = numbers.empty() ? 0 : numbers.rbegin()->first;
    bool allSix = true;
    for (int place = 1; place <= 6; ++place)
        allSix = allSix && numbers.count(place) > 0;
    const auto placesText = [&](int last) {
        return "(" + Quoted(names[numbers.begin()->second[0]]) + " to " + Quoted(names[numbers.at(last).front()]) + ")";
    };
    if (highestPlace > 6 && numbers.count(7)) {
        problem = std::to_string(highestPlace) + " main numbers " + placesText(highestPlace)
            + ": the file is of another game; " + OtherGame;
        return std::nullopt;
    }
    if (allSix) {
        for (int place = 1; place <= 6; ++place)
            layout.numberColumns.push_back(numbers.at(place).front());
    } else if (!allNumbers.empty()) {
        layout.numberColumns.push_back(allNumbers[0]);
        layout.allNumbersColumn = true;
    } else if (!numbers.empty() && numbers.begin()->first == 1 && numbers.count(highestPlace)
               && static_cast<int>(numbers.size()) == highestPlace) {
        problem = std::to_string(highestPlace) + (highestPlace == 1 ? " main number " : " main numbers ")
            + placesText(highestPlace) + ": the file is of another game; " + OtherGame;
        return std::nullopt;
    } else {
        problem = "the header names no columns for the numbers, such as n1 to n6";
        return std::nullopt;
    }
    if (bonuses.empty() && !layout.allNumbersColumn) {
        problem = "no bonus column: the header names the six numbers " + placesText(6)
            + " but no bonus, extra, additional or supplementary number; " + OtherGame;
        return std::nullopt;
    }
    if (!bonuses.empty())
        layout.bonusColumn = bonuses[0];
    return layout;
}

// --- A line's date and numbers ----------------------------------------------------------------

struct LineProblem {
    std::string reason;
    std::string detail;
    bool operator==(const LineProblem&) const = default;
};

struct LineParts {
    std::string date;
    std::vector<std::string> numbers;
    std::string sequence;
    std::optional<LineProblem> problem;  // a number column left empty, or the line too long to read
    bool tooLong = false;
};

const LineProblem TooLong{"longer than " + std::to_string(ResultsLineLength) + " characters", {}};

// Where the date stands on a line without a header: its first field and how many it spans, or
// three fields of month, day and year. The place found on the line before is tried first.
struct DatePlaceOnLine {
    std::size_t first = 0;
    std::size_t count = 0;
    bool threeFields = false;
};

std::optional<std::string> DateAt(const std::vector<std::string>& fields, const DatePlaceOnLine& place,
                                  Separator separator)
{
    if (place.first + place.count > fields.size())
        return std::nullopt;
    if (place.threeFields)
        return DateOfThreeFields(fields[place.first], fields[place.first + 1], fields[place.first + 2]);
    std::string text = JoinFields(fields, place.first, place.first + place.count, separator);
    if (!ParseDate(text))
        return std::nullopt;
    return text;
}

std::optional<DatePlaceOnLine> FindDate(const std::vector<std::string>& fields, Separator separator,
                                        std::optional<DatePlaceOnLine>& lastPlace)
{
    if (lastPlace && DateAt(fields, *lastPlace, separator))
        return lastPlace;
    const std::size_t starts = std::min(fields.size(), LeadingFieldsLimit + 1);
    for (std::size_t first = 0; first < starts; ++first)
        for (std::size_t count = std::min(DateFieldsLimit, fields.size() - first); count > 0; --count)
            if (DateAt(fields, {first, count, false}, separator)) {
                lastPlace = DatePlaceOnLine{first, count, false};
                return lastPlace;
            }
    for (std::size_t first = 0; first + 3 <= fields.size() && first < starts; ++first)
        if (DateAt(fields, {first, 3, true}, separator)) {
            lastPlace = DatePlaceOnLine{first, 3, true};
            return lastPlace;
        }
    return std::nullopt;
}

struct LineReader {
    const Layout& layout;
    std::optional<DatePlaceOnLine> lastPlace;  // without a header

    LineParts Split(std::string_view line)
    {
        LineParts parts;
        if (line.size() > ResultsLineLength) {
            parts.tooLong = true;
            parts.problem = TooLong;
            return parts;
        }
        std::vector<std::string> fields = SplitFields(line, layout.separator);
        if (!layout.hasHeader)
            return SplitWithoutHeader(fields);
        return SplitByHeader(fields);
    }

    LineParts SplitWithoutHeader(const std::vector<std::string>& fields)
    {
        LineParts parts;
        const std::optional<DatePlaceOnLine> place = FindDate(fields, layout.separator, lastPlace);
        if (!place) {
            // No date: the line's text stands for it in the reason.
            std::size_t first = fields.size();
            while (first > 0 && HoldsOnlyNumbers(fields[first - 1]))
                --first;
            parts.date = JoinFields(fields, 0, std::max<std::size_t>(first, 1), layout.separator);
            for (std::size_t index = std::max<std::size_t>(first, 1); index < fields.size(); ++index)
                AppendNumberTexts(fields[index], parts.numbers);
            return parts;
        }
        parts.date = *DateAt(fields, *place, layout.separator);
        if (layout.leadingSequence && *layout.leadingSequence < place->first)
            parts.sequence = fields[*layout.leadingSequence];
        // The seven numbers, a field that is none among them too; after them only more numbers.
        for (std::size_t index = place->first + place->count; index < fields.size(); ++index) {
            const bool number = HoldsOnlyNumbers(fields[index]);
            if (!number && (parts.numbers.size() >= NumbersPerDraw || index + 1 == fields.size()))
                break;
            if (number)
                AppendNumberTexts(fields[index], parts.numbers);
            else
                parts.numbers.push_back(fields[index]);
        }
        return parts;
    }

    LineParts SplitByHeader(std::vector<std::string>& fields)
    {
        LineParts parts;
        const std::size_t columns = layout.names.size();
        while (fields.size() > columns && fields.back().empty())
            fields.pop_back();
        // Fields beyond the header's belong to a date that holds the separator.
        const std::size_t extra = fields.size() > columns ? fields.size() - columns : 0;
        const std::size_t dateColumn = layout.dateColumn.value_or(columns);
        const auto fieldOf = [&](std::size_t column) -> std::string_view {
            const std::size_t index = column > dateColumn ? column + extra : column;
            return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
        };
        if (layout.dateColumn) {
            parts.date
                = JoinFields(fields, dateColumn, std::min(fields.size(), dateColumn + extra + 1), layout.separator);
        } else {
            const std::string_view year = fieldOf(layout.dateParts[0]);
            const std::string_view month = fieldOf(layout.dateParts[1]);
            const std::string_view day = fieldOf(layout.dateParts[2]);
            parts.date = AllDigits(month) ? std::string(year) + "-" + std::string(month) + "-" + std::string(day)
                                          : std::string(day) + " " + std::string(month) + " " + std::string(year);
        }
        if (layout.sequenceColumn)
            parts.sequence = fieldOf(*layout.sequenceColumn);
        std::vector<std::size_t> numberColumns = layout.numberColumns;
        if (layout.bonusColumn)
            numberColumns.push_back(*layout.bonusColumn);
        for (const std::size_t column : numberColumns) {
            const std::string_view field = fieldOf(column);
            if (field.empty() && !parts.problem)
                parts.problem = LineProblem{"with an empty number column", Quoted(layout.names[column]) + " is empty"};
            AppendNumberTexts(field, parts.numbers);
        }
        return parts;
    }
};

// --- Choosing the layout ----------------------------------------------------------------------

// How well a layout reads the lines at the top of the file: lines with a date and seven numbers
// count most, then lines with a date and some numbers.
std::pair<std::size_t, std::size_t> LayoutScore(const std::vector<SourceLine>& lines, const Layout& layout)
{
    LineReader reader{layout, {}};
    std::size_t draws = 0;
    std::size_t dated = 0;
    const std::size_t end = std::min(lines.size(), SampleLines + 1);
    for (std::size_t index = layout.hasHeader ? 1 : 0; index < end; ++index) {
        const LineParts parts = reader.Split(lines[index].text);
        if (parts.problem || !ParseDate(parts.date))
            continue;
        const bool allDigits = std::all_of(parts.numbers.begin(), parts.numbers.end(),
                                           [](const std::string& n) { return AllDigits(n); });
        if (!allDigits || parts.numbers.empty())
            continue;
        ++dated;
        draws += parts.numbers.size() == NumbersPerDraw;
    }
    return {draws, dated};
}

// Without a header: the leading field that holds 0 on most lines and small numbers on all, as a
// sequence column does beside the draw number.
std::optional<std::size_t> LeadingSequenceField(const std::vector<SourceLine>& lines, Separator separator)
{
    std::optional<DatePlaceOnLine> lastPlace;
    std::vector<std::size_t> zeros(LeadingFieldsLimit, 0);
    std::vector<bool> small(LeadingFieldsLimit, true);
    std::size_t counted = 0;
    const std::size_t end = std::min(lines.size(), SampleLines);
    for (std::size_t index = 0; index < end; ++index) {
        const std::vector<std::string> fields = SplitFields(lines[index].text, separator);
        const std::optional<DatePlaceOnLine> place = FindDate(fields, separator, lastPlace);
        if (!place)
            continue;
        ++counted;
        for (std::size_t field = 0; field < LeadingFieldsLimit; ++field) {
            const bool isSmall = field < place->first && fields[field].size() == 1 && AllDigits(fields[field]);
            small[field] = small[field] && isSmall;
            zeros[field] += isSmall && fields[field] == "0";
        }
    }
    for (std::size_t field = 0; field < LeadingFieldsLimit; ++field)
        if (counted > 0 && small[field] && zeros[field] * 2 > counted && field > 0)
            return field;
    return std::nullopt;
}

// The separator and header that read the most lines at the top of the file; none when no way
// reads any, and then problem says why.
std::optional<Layout> ChooseLayout(const std::vector<SourceLine>& lines, std::string& problem)
{
    std::optional<Layout> best;
    std::pair<std::size_t, std::size_t> bestScore{0, 0};
    std::string headerProblem;
    for (const Separator separator : Separators) {
        std::string missing;
        const std::string_view first = lines.front().text;
        std::optional<Layout> layout = first.size() > ResultsLineLength
            ? std::nullopt
            : HeaderLayout(SplitFields(first, separator), separator, missing);
        if (!missing.empty()) {
            // A header read with the right separator names more than one column.
            if (headerProblem.empty() && SplitFields(first, separator).size() > 1)
                headerProblem = missing;
            continue;
        }
        if (!layout) {
            layout.emplace();
            layout->separator = separator;
            layout->leadingSequence = LeadingSequenceField(lines, separator);
        }
        const auto score = LayoutScore(lines, *layout);
        if (score > bestScore) {
            best = layout;
            bestScore = score;
        }
    }
    if (!headerProblem.empty() && (!best || !best->hasHeader)) {
        problem = headerProblem;
        return std::nullopt;
    }
    if (!best)
        problem = "no line gives a date and seven numbers";
    return best;
}

// --- Reading ----------------------------------------------------------------------------------

// A line as read, before its date is settled.
struct PendingLine {
    int line = 0;
    std::string dateText;
    std::optional<SourceDate> date;
    std::vector<std::string> numbers;
    std::string sequence;
    std::optional<LineProblem> problem;
};

std::string ReadingText(const Calendar::CalendarDate& date)
{
    if (!Calendar::IsValidDate(date))
        return "no date";
    return std::string(Calendar::WeekdayNames[Calendar::WeekdayOf(date)]) + " " + Calendar::DateName(date);
}

bool OnDrawDay(const Calendar::CalendarDate& date)
{
    return Calendar::IsValidDate(date) && Calendar::PlaceDate(date).kind == Calendar::DatePlace::Kind::Draw;
}

std::string LineAndDate(const PendingLine& line) { return line.dateText + " (line " + std::to_string(line.line) + ")"; }

// The order of day and month for the whole file, or what leaves it open.
std::optional<DayOrder> SettleDayOrder(const std::vector<PendingLine>& lines, std::string& problem)
{
    const PendingLine* dayFirst = nullptr;  // a field above 12 shows the order
    const PendingLine* monthFirst = nullptr;
    const PendingLine* onlyDayFirst = nullptr;  // a draw day read one way only
    const PendingLine* onlyMonthFirst = nullptr;
    std::vector<const PendingLine*> bothWays;
    std::size_t dayFirstDraws = 0;
    std::size_t monthFirstDraws = 0;
    std::size_t pairs = 0;
    for (const PendingLine& line : lines) {
        if (!line.date || !line.date->dayMonthPair)
            continue;
        const SourceDate& date = *line.date;
        if (date.first > HighestMonthNumber && date.second <= HighestMonthNumber && !dayFirst)
            dayFirst = &line;
        if (date.second > HighestMonthNumber && date.first <= HighestMonthNumber && !monthFirst)
            monthFirst = &line;
        if (date.first == date.second || date.first > HighestMonthNumber || date.second > HighestMonthNumber)
            continue;
        ++pairs;
        const bool dayFirstDraw = OnDrawDay(Reading(date, DayOrder::DayFirst));
        const bool monthFirstDraw = OnDrawDay(Reading(date, DayOrder::MonthFirst));
        dayFirstDraws += dayFirstDraw;
        monthFirstDraws += monthFirstDraw;
        if (dayFirstDraw && !monthFirstDraw && !onlyDayFirst)
            onlyDayFirst = &line;
        if (monthFirstDraw && !dayFirstDraw && !onlyMonthFirst)
            onlyMonthFirst = &line;
        if (dayFirstDraw && monthFirstDraw && bothWays.size() < 2)
            bothWays.push_back(&line);
    }
    if (dayFirst && monthFirst) {
        problem = "the dates put the day first on line " + std::to_string(dayFirst->line) + " ("
            + CutForMessage(dayFirst->dateText, QuotedTextLimit) + ") and the month first on line "
            + std::to_string(monthFirst->line) + " (" + CutForMessage(monthFirst->dateText, QuotedTextLimit) + ")";
        return std::nullopt;
    }
    if (dayFirst)
        return DayOrder::DayFirst;
    if (monthFirst)
        return DayOrder::MonthFirst;
    if (pairs == 0)
        return DayOrder::DayFirst;
    // The right order puts every date on a draw day, or all but a moved draw or two; the wrong one
    // about two dates in seven.
    if (dayFirstDraws == pairs && monthFirstDraws < pairs)
        return DayOrder::DayFirst;
    if (monthFirstDraws == pairs && dayFirstDraws < pairs)
        return DayOrder::MonthFirst;
    if (dayFirstDraws > 2 * monthFirstDraws)
        return DayOrder::DayFirst;
    if (monthFirstDraws > 2 * dayFirstDraws)
        return DayOrder::MonthFirst;
    problem = "the order of day and month cannot be settled: ";
    if (onlyDayFirst && onlyMonthFirst) {
        problem += LineAndDate(*onlyDayFirst) + " is a draw day only day first ("
            + ReadingText(Reading(*onlyDayFirst->date, DayOrder::DayFirst)) + "), " + LineAndDate(*onlyMonthFirst)
            + " only month first (" + ReadingText(Reading(*onlyMonthFirst->date, DayOrder::MonthFirst)) + ")";
        return std::nullopt;
    }
    for (std::size_t index = 0; index < bothWays.size(); ++index) {
        const PendingLine& line = *bothWays[index];
        problem += (index > 0 ? "; " : "") + LineAndDate(line) + " reads as "
            + ReadingText(Reading(*line.date, DayOrder::DayFirst)) + " (day first) or as "
            + ReadingText(Reading(*line.date, DayOrder::MonthFirst)) + " (month first)";
    }
    return std::nullopt;
}

// A valid date moved by days, one or two either way.
Calendar::CalendarDate ShiftedDate(Calendar::CalendarDate date, int days)
{
    for (; days > 0; --days) {
        ++date.day;
        if (!Calendar::IsValidDate(date)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
    for (; days < 0; ++days) {
        if (--date.day < 1) {
            if (--date.month < 1) {
                date.month = 12;
                --date.year;
            }
            date.day = 31;
            while (!Calendar::IsValidDate(date))
                --date.day;
        }
    }
    return date;
}

std::string WeekdayName(const Calendar::CalendarDate& date)
{
    return Calendar::WeekdayNames[Calendar::WeekdayOf(date)];
}

// A line's date on the calendar, or why it has none.
struct PlacedDate {
    Calendar::CalendarDate date{};
    Calendar::DatePlace place{Calendar::DatePlace::Kind::NoDrawDay};
    std::optional<LineProblem> problem;
};

PlacedDate PlaceLine(const PendingLine& line, DayOrder order)
{
    PlacedDate placed;
    if (!line.date) {
        placed.problem = LineProblem{"with a date that cannot be read", Quoted(line.dateText)};
        return placed;
    }
    placed.date = Reading(*line.date, order);
    if (!Calendar::IsValidDate(placed.date)) {
        placed.problem = LineProblem{"with a date that cannot be read", Quoted(line.dateText)};
        return placed;
    }
    const int weekday = Calendar::WeekdayOf(placed.date);
    if (line.date->weekday >= 0 && line.date->weekday != weekday) {
        placed.problem = LineProblem{"with a wrong weekday",
                                     Quoted(line.dateText) + ": " + Calendar::DateName(placed.date) + " is a "
                                         + Calendar::WeekdayNames[weekday]};
        return placed;
    }
    placed.place = Calendar::PlaceDate(placed.date);
    switch (placed.place.kind) {
    case Calendar::DatePlace::Kind::Draw:
    case Calendar::DatePlace::Kind::NoDrawDay:
        break;
    case Calendar::DatePlace::Kind::BeforeFirstDraw:
        placed.problem = LineProblem{"before the first draw, June 3, 1987", Calendar::DateName(placed.date)};
        break;
    case Calendar::DatePlace::Kind::PastLastDraw:
        placed.problem
            = LineProblem{"past the last draw of the calendar, February 13, 2077", Calendar::DateName(placed.date)};
        break;
    }
    return placed;
}

std::optional<LineProblem> ReadNumbers(const std::vector<std::string>& texts, DrawRecord& record)
{
    if (texts.size() != NumbersPerDraw)
        return LineProblem{"with " + std::to_string(texts.size()) + (texts.size() == 1 ? " number" : " numbers")
                               + " where 7 were expected",
                           {}};
    for (int position = 1; position <= 7; ++position) {
        std::string problem = ParseDrawNumber(texts[position - 1], record[position]);
        if (problem.empty() && record[position] == 0)
            problem = texts[position - 1] + " is not a number from 1 to 54";
        if (!problem.empty())
            return LineProblem{"with a number that is not one from 1 to 54", problem};
    }
    std::string problem = CheckDrawNumbers(record);
    if (!problem.empty())
        return LineProblem{"with a number twice", problem};
    return std::nullopt;
}

ResultsReading Refused(std::string_view fileName, const std::string& problem)
{
    ResultsReading reading;
    reading.error = std::string(fileName) + ": " + problem;
    return reading;
}

std::string DrawDateName(int drawIndex)
{
    const Calendar::DrawDay day = Calendar::DrawDate(drawIndex);
    return Calendar::DateName({day.year, day.month, day.day});
}

// The numbers of another game that the lines give: the highest above 54, with its first line.
std::optional<std::string> OtherGameNumbers(const std::vector<PendingLine>& lines)
{
    int highest = 0;
    int firstLine = 0;
    for (const PendingLine& line : lines) {
        // Only lines that give a date and so look like draws: a line of notes may name any number.
        if (!line.date)
            continue;
        for (const std::string& number : line.numbers) {
            if (!AllDigits(number) || number.size() > 2)
                continue;
            const int value = NumberOf(number);
            if (value > HighestNumber && value <= HighestOtherGameNumber) {
                if (firstLine == 0)
                    firstLine = line.line;
                highest = std::max(highest, value);
            }
        }
    }
    if (firstLine == 0)
        return std::nullopt;
    return "numbers up to " + std::to_string(highest) + " were found, first at line " + std::to_string(firstLine)
        + ": the file is of another game; " + OtherGame;
}

// Lines that give a date and another count of numbers than seven, when most do.
std::optional<std::string> OtherGameCounts(const std::vector<PendingLine>& lines)
{
    std::map<std::size_t, std::pair<std::size_t, int>> counts;  // numbers: lines, first line
    for (const PendingLine& line : lines) {
        if (!line.date || line.numbers.empty())
            continue;
        auto& [count, first] = counts[line.numbers.size()];
        if (count++ == 0)
            first = line.line;
    }
    if (counts.empty())
        return std::nullopt;
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
    const std::string first = ", first at line " + std::to_string(most->second.second);
    if (most->first == 6)
        return "has no bonus number: its lines give six numbers" + first + "; " + OtherGame;
    if (most->first > NumbersPerDraw)
        return "its lines give " + std::to_string(most->first) + " numbers" + first + ": the file is of another game; "
            + OtherGame;
    return std::nullopt;
}

// Most dates on other days than Wednesday and Saturday.
std::optional<std::string> OtherGameDays(const std::vector<PendingLine>& lines, const std::vector<PlacedDate>& places)
{
    std::size_t onDrawDays = 0;
    std::size_t offDrawDays = 0;
    const PendingLine* firstOff = nullptr;
    const PlacedDate* firstOffPlace = nullptr;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (places[index].problem)
            continue;
        if (places[index].place.kind == Calendar::DatePlace::Kind::Draw) {
            ++onDrawDays;
        } else {
            ++offDrawDays;
            if (!firstOff) {
                firstOff = &lines[index];
                firstOffPlace = &places[index];
            }
        }
    }
    if (offDrawDays * 2 <= onDrawDays + offDrawDays)
        return std::nullopt;
    return std::to_string(offDrawDays) + " of " + std::to_string(onDrawDays + offDrawDays)
        + " dates are not on a Wednesday or Saturday, first at line " + std::to_string(firstOff->line) + " ("
        + Calendar::DateName(firstOffPlace->date) + ", a " + WeekdayName(firstOffPlace->date)
        + "): the file is of another game; " + OtherGame;
}

bool IsMainDraw(std::string_view sequence)
{
    const std::string lower = LowerText(TrimBlanks(sequence));
    return (AllDigits(lower) && NumberOf(lower) == 0) || lower.find("main") != std::string::npos;
}

std::string ColumnList(const Layout& layout, const std::vector<std::size_t>& columns)
{
    const bool run = columns.size() > 2
        && std::adjacent_find(columns.begin(), columns.end(), [](std::size_t a, std::size_t b) { return b != a + 1; })
            == columns.end();
    if (run)
        return std::to_string(columns.front() + 1) + " to " + std::to_string(columns.back() + 1) + " ("
            + Quoted(layout.names[columns.front()]) + " to " + Quoted(layout.names[columns.back()]) + ")";
    std::string text;
    for (std::size_t index = 0; index < columns.size(); ++index)
        text += (index > 0 ? ", " : "") + std::to_string(columns[index] + 1) + " "
            + Quoted(layout.names[columns[index]]);
    return text;
}

// How the file was read, for the summary.
std::vector<std::string> DescribeLayout(const Layout& layout, const std::vector<PendingLine>& lines, DayOrder order,
                                        const std::vector<ResultsDraw>& draws)
{
    std::vector<std::string> described;
    described.push_back("Read as: fields separated by " + std::string(ShapeOf(layout.separator).name)
                        + (layout.hasHeader ? ", the header on the first line" : ", no header line"));
    const auto firstDated = std::find_if(lines.begin(), lines.end(), [](const PendingLine& line) { return line.date; });
    std::string style;
    if (firstDated != lines.end()) {
        style = ", as in " + Quoted(firstDated->dateText);
        if (firstDated->date->dayMonthPair)
            style += order == DayOrder::DayFirst ? ", the day before the month" : ", the month before the day";
        if (firstDated->date->twoDigitYear)
            style += ", years of two digits";
    }
    std::vector<std::size_t> used;
    if (!layout.hasHeader) {
        described.push_back("Date: the first field or fields that give a date" + style);
        described.push_back("Numbers: the seven after the date, the last one the bonus");
        if (layout.leadingSequence)
            described.push_back("Draw type: field " + std::to_string(*layout.leadingSequence + 1)
                                + ", the sequence number: the main draw of each date (0, else the first line) is "
                                  "taken");
        described.push_back("Ignored: any fields before the date and after the numbers");
    } else {
        if (layout.dateColumn) {
            described.push_back("Date: " + ColumnName(layout, *layout.dateColumn) + style);
            used.push_back(*layout.dateColumn);
        } else {
            described.push_back("Date: year, month and day in columns "
                                + ColumnList(layout, {layout.dateParts[0], layout.dateParts[1], layout.dateParts[2]})
                                + style);
            used.insert(used.end(), layout.dateParts.begin(), layout.dateParts.end());
        }
        std::string numbers = "Numbers: " + std::string(layout.allNumbersColumn ? "all in column " : "columns ")
            + ColumnList(layout, layout.numberColumns);
        used.insert(used.end(), layout.numberColumns.begin(), layout.numberColumns.end());
        if (layout.bonusColumn) {
            numbers += "; bonus: column " + ColumnList(layout, {*layout.bonusColumn});
            used.push_back(*layout.bonusColumn);
        } else {
            numbers += ", the last one the bonus";
        }
        described.push_back(numbers);
        if (layout.sequenceColumn) {
            described.push_back("Draw type: " + ColumnName(layout, *layout.sequenceColumn)
                                + ": the main draw of each date (0, else the first line) is taken");
            used.push_back(*layout.sequenceColumn);
        }
        std::vector<std::size_t> ignored;
        for (std::size_t column = 0; column < layout.names.size(); ++column)
            if (std::find(used.begin(), used.end(), column) == used.end())
                ignored.push_back(column);
        if (!ignored.empty())
            described.push_back("Ignored: " + std::string(ignored.size() == 1 ? "column " : "columns ")
                                + ColumnList(layout, ignored));
    }
    if (draws.empty())
        described.push_back("Dates: no draw read");
    else
        described.push_back("Dates: " + DrawDateName(draws.front().drawIndex) + " to "
                            + DrawDateName(draws.back().drawIndex));
    return described;
}

}  // namespace

ResultsReading ParseResults(std::string_view content, std::string_view fileName)
{
    const std::string otherKind = OtherKindOfFile(content);
    if (!otherKind.empty())
        return Refused(fileName, otherKind);
    const std::vector<SourceLine> lines = SplitLines(content);
    if (lines.empty())
        return Refused(fileName, "holds no results");
    if (lines.size() > ResultsLineLimit)
        return Refused(fileName, "holds more than " + std::to_string(ResultsLineLimit) + " lines");
    std::string problem;
    const std::optional<Layout> layout = ChooseLayout(lines, problem);
    if (!layout)
        return Refused(fileName, problem);

    ResultsReading reading;
    reading.read = true;
    std::vector<PendingLine> pending;
    pending.reserve(lines.size());
    LineReader reader{*layout, {}};
    for (std::size_t index = layout->hasHeader ? 1 : 0; index < lines.size(); ++index) {
        LineParts parts = reader.Split(lines[index].text);
        if (parts.tooLong) {
            reading.skipped.push_back({lines[index].number, parts.problem->reason, {}});
            continue;
        }
        std::string dateText(TrimBlanks(parts.date));
        std::optional<SourceDate> date = ParseDate(dateText);
        pending.push_back({lines[index].number, std::move(dateText), date, std::move(parts.numbers),
                           std::move(parts.sequence), std::move(parts.problem)});
    }
    if (const std::optional<std::string> other = OtherGameNumbers(pending))
        return Refused(fileName, *other);
    if (const std::optional<std::string> other = OtherGameCounts(pending))
        return Refused(fileName, *other);
    const std::optional<DayOrder> order = SettleDayOrder(pending, problem);
    if (!order)
        return Refused(fileName, problem);

    std::vector<PlacedDate> places;
    places.reserve(pending.size());
    for (const PendingLine& line : pending)
        places.push_back(PlaceLine(line, *order));
    if (const std::optional<std::string> other = OtherGameDays(pending, places))
        return Refused(fileName, *other);

    const bool hasSequence = layout->sequenceColumn || layout->leadingSequence;
    const auto skip = [&](const PendingLine& line, const LineProblem& why) {
        reading.skipped.push_back({line.line, why.reason, why.detail});
    };
    // The lines on each draw day, in file order; with a sequence column only the main draw.
    std::map<int, std::vector<std::size_t>> onDraw;
    std::vector<std::size_t> offDrawDays;
    for (std::size_t index = 0; index < pending.size(); ++index) {
        if (places[index].problem)
            skip(pending[index], *places[index].problem);
        else if (places[index].place.kind == Calendar::DatePlace::Kind::Draw)
            onDraw[places[index].place.drawIndex].push_back(index);
        else
            offDrawDays.push_back(index);
    }
    if (hasSequence)
        for (auto& [drawIndex, indices] : onDraw) {
            const auto main = std::find_if(indices.begin(), indices.end(),
                                           [&](std::size_t index) { return IsMainDraw(pending[index].sequence); });
            const std::size_t kept = main != indices.end() ? *main : indices.front();
            reading.extraDraws += static_cast<int>(indices.size()) - 1;
            indices = {kept};
        }

    const auto readDraw = [&](std::size_t index, int drawIndex) -> std::optional<ResultsDraw> {
        const PendingLine& line = pending[index];
        ResultsDraw draw{drawIndex, {}, line.line};
        std::optional<LineProblem> why = line.problem;
        if (!why)
            why = ReadNumbers(line.numbers, draw.record);
        if (why) {
            skip(line, *why);
            return std::nullopt;
        }
        return draw;
    };

    // Lines that give one date: the same draw again is passed over, other numbers drop them all.
    for (const auto& [drawIndex, indices] : onDraw) {
        std::vector<ResultsDraw> draws;
        for (const std::size_t index : indices)
            if (std::optional<ResultsDraw> draw = readDraw(index, drawIndex))
                draws.push_back(*draw);
        if (draws.empty())
            continue;
        const bool conflict = std::any_of(draws.begin(), draws.end(), [&](const ResultsDraw& draw) {
            return !SameNumbers(draw.record, draws[0].record);
        });
        const std::string date = DrawDateName(drawIndex);
        for (std::size_t index = 0; index < draws.size(); ++index) {
            if (conflict) {
                const ResultsDraw& other = draws[index == 0 ? 1 : 0];
                reading.skipped.push_back({draws[index].line,
                                           "giving a date that another line gives with other numbers: both are skipped",
                                           date + ", also on line " + std::to_string(other.line)});
            } else if (index > 0) {
                reading.skipped.push_back({draws[index].line, "repeating the draw of an earlier line",
                                           date + ", as on line " + std::to_string(draws[0].line)});
            } else {
                reading.draws.push_back(draws[0]);
            }
        }
    }

    // A draw a day or two off its draw day, when the file holds nothing for that draw: the nearer
    // free draw day, not one of two as near.
    std::set<int> held;
    for (const auto& [drawIndex, indices] : onDraw)
        held.insert(drawIndex);
    for (const std::size_t index : offDrawDays) {
        const Calendar::CalendarDate dated = places[index].date;
        std::optional<int> target;
        bool between = false;
        for (int days = 1; days <= MovedDaysLimit && !target && !between; ++days) {
            std::vector<int> free;
            for (const int direction : {-1, 1}) {
                const Calendar::DatePlace near = Calendar::PlaceDate(ShiftedDate(dated, days * direction));
                if (near.kind == Calendar::DatePlace::Kind::Draw && !held.count(near.drawIndex))
                    free.push_back(near.drawIndex);
            }
            between = free.size() > 1;
            if (free.size() == 1)
                target = free.front();
        }
        if (!target) {
            skip(pending[index],
                 {"on no draw day",
                  Calendar::DateName(dated) + ", a " + WeekdayName(dated) + (between ? ", between two draws" : "")});
            continue;
        }
        if (std::optional<ResultsDraw> draw = readDraw(index, *target)) {
            held.insert(*target);
            reading.draws.push_back(*draw);
            reading.moved.push_back({draw->line, dated, *target});
        }
    }

    std::sort(reading.draws.begin(), reading.draws.end(),
              [](const ResultsDraw& a, const ResultsDraw& b) { return a.drawIndex < b.drawIndex; });
    std::sort(reading.moved.begin(), reading.moved.end(),
              [](const MovedDraw& a, const MovedDraw& b) { return a.line < b.line; });
    std::stable_sort(reading.skipped.begin(), reading.skipped.end(),
                     [](const SkippedLine& a, const SkippedLine& b) { return a.line < b.line; });
    reading.readAs = DescribeLayout(*layout, pending, *order, reading.draws);
    return reading;
}

ResultsReading ReadResultsFile(const std::string& path)
{
    const WholeFile file = ReadWholeFile(path, false, ResultsSizeLimit);
    if (file.status != WholeFile::Status::Read) {
        ResultsReading reading;
        reading.error = file.error;
        return reading;
    }
    return ParseResults(file.content, path);
}
