#include "history/results_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "history/draw_calendar.h"
#include "history/history_file.h"
#include "history/text_lines.h"

namespace {

constexpr std::size_t NumbersPerDraw = 7;
constexpr int HighestMonthNumber = 12;
// The lines at the top of the file that choose its separator.
constexpr std::size_t SampleLines = 50;
constexpr std::size_t QuotedTextLimit = 40;

std::string Quoted(std::string_view text)
{
    return std::string("\"").append(CutForMessage(text, QuotedTextLimit)).append("\"");
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

int NumberOf(std::string_view digits)
{
    int value = 0;
    for (const char digit : digits)
        value = std::min(value * 10 + (digit - '0'), 1'000'000);
    return value;
}

struct SourceLine {
    int number;
    std::string_view text;
};

// The lines that hold anything, without their line ends; no more than one past MaxLines.
std::vector<SourceLine> SplitLines(std::string_view content)
{
    content = WithoutByteOrderMark(content);
    std::vector<SourceLine> lines;
    int number = 0;
    while (!content.empty()) {
        ++number;
        const std::string_view line = TakeLine(content);
        if (!TrimBlanks(line).empty())
            lines.push_back({number, line});
        if (lines.size() > ResultsLineLimit)
            break;
    }
    return lines;
}

// --- Fields -----------------------------------------------------------------------------------

enum class Separator { Tab, Semicolon, Comma, Blanks };
// In the order that settles a tie.
constexpr std::array<Separator, 4> Separators
    = {Separator::Tab, Separator::Semicolon, Separator::Comma, Separator::Blanks};

char SeparatorCharacter(Separator separator)
{
    switch (separator) {
    case Separator::Tab:
        return '\t';
    case Separator::Semicolon:
        return ';';
    case Separator::Comma:
        return ',';
    case Separator::Blanks:
        break;
    }
    return ' ';
}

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

void AppendNumberTexts(std::string_view field, std::vector<std::string>& numbers)
{
    for (const std::string_view number : Words(field, IsNumberListSeparator))
        numbers.emplace_back(number);
}

// --- The header -------------------------------------------------------------------------------

struct Column {
    enum class Kind { Unknown, Date, Number, Bonus, AllNumbers } kind = Kind::Unknown;
    int position = 0;  // 1..6 for a Number
};

// Letters and digits only, in lower case: "Draw Date" and "draw_date" are "drawdate".
std::string NormalName(std::string_view name)
{
    std::string normal;
    for (const char c : name)
        if (IsLetter(c) || IsDigit(c))
            normal += Lower(c);
    return normal;
}

Column ColumnNamed(std::string_view header)
{
    using Kind = Column::Kind;
    const std::string name = NormalName(header);
    if (name == "date" || name == "drawdate")
        return {Kind::Date};
    for (const std::string_view prefix : {"n", "ball", "number", "num"}) {
        if (name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= '1' && name.back() <= '6')
            return {Kind::Number, name.back() - '0'};
    }
    for (const std::string_view bonus : {"bonus", "bonusball", "bonusnumber", "extra", "additional", "supplementary"})
        if (name == bonus)
            return {Kind::Bonus};
    for (const std::string_view all : {"numbers", "winningnumbers", "drawnnumbers", "balls", "results"})
        if (name == all)
            return {Kind::AllNumbers};
    return {};
}

// Where the parts of a draw stand on a line.
struct Layout {
    Separator separator = Separator::Comma;
    bool hasHeader = false;
    std::size_t columns = 0;  // of the header
    std::size_t dateColumn = 0;
    std::vector<std::size_t> numberColumns;  // n1..n6 or the column of all numbers, then the bonus
    std::vector<std::string> names;  // the header's own names
};

// The layout a header line gives; none when the line names no known column, and then, or when a
// header lacks a column it needs, problem says so.
std::optional<Layout> HeaderLayout(const std::vector<std::string>& names, Separator separator, std::string& problem)
{
    using Kind = Column::Kind;
    std::optional<std::size_t> date;
    std::optional<std::size_t> bonus;
    std::optional<std::size_t> allNumbers;
    std::array<std::optional<std::size_t>, 7> numbers;  // 1..6
    bool known = false;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const Column column = ColumnNamed(names[index]);
        known = known || column.kind != Kind::Unknown;
        std::optional<std::size_t>* slot = column.kind == Kind::Date ? &date
            : column.kind == Kind::Bonus                             ? &bonus
            : column.kind == Kind::AllNumbers                        ? &allNumbers
            : column.kind == Kind::Number                            ? &numbers[column.position]
                                                                     : nullptr;
        if (slot && !*slot)
            *slot = index;
    }
    if (!known)
        return std::nullopt;
    Layout layout{separator, true, names.size(), 0, {}, names};
    if (!date) {
        problem = "the header names no date column";
        return std::nullopt;
    }
    layout.dateColumn = *date;
    const bool allRegular
        = std::all_of(numbers.begin() + 1, numbers.end(), [](const auto& n) { return n.has_value(); });
    if (allRegular) {
        for (int position = 1; position <= 6; ++position)
            layout.numberColumns.push_back(*numbers[position]);
    } else if (allNumbers) {
        layout.numberColumns.push_back(*allNumbers);
    } else {
        problem = "the header names no columns for the numbers, such as n1 to n6";
        return std::nullopt;
    }
    if (bonus)
        layout.numberColumns.push_back(*bonus);
    return layout;
}

// --- A line's date and numbers ----------------------------------------------------------------

struct LineParts {
    std::string date;
    std::vector<std::string> numbers;
    std::string problem;  // a number column left empty, or the line too long to read
    bool tooLong = false;
};

std::string JoinFields(const std::vector<std::string>& fields, std::size_t first, std::size_t end, Separator separator)
{
    std::string joined;
    for (std::size_t index = first; index < end; ++index) {
        if (index > first)
            joined += SeparatorCharacter(separator);
        joined += fields[index];
    }
    return joined;
}

LineParts SplitLineParts(std::string_view line, const Layout& layout)
{
    LineParts parts;
    if (line.size() > ResultsLineLength) {
        parts.tooLong = true;
        parts.problem = "the line is longer than " + std::to_string(ResultsLineLength) + " characters";
        return parts;
    }
    std::vector<std::string> fields = SplitFields(line, layout.separator);
    if (!layout.hasHeader) {
        // The numbers are the last fields, the date all before them: a date may hold the
        // separator ("Jun 3, 1987" between blanks).
        std::size_t count = 0;
        std::size_t first = fields.size();
        while (first > 1 && count < NumbersPerDraw && HoldsOnlyNumbers(fields[first - 1])) {
            std::vector<std::string> pieces;
            AppendNumberTexts(fields[first - 1], pieces);
            if (count + pieces.size() > NumbersPerDraw)
                break;
            count += pieces.size();
            --first;
        }
        parts.date = JoinFields(fields, 0, first, layout.separator);
        for (std::size_t index = first; index < fields.size(); ++index)
            AppendNumberTexts(fields[index], parts.numbers);
        return parts;
    }
    while (fields.size() > layout.columns && fields.back().empty())
        fields.pop_back();
    // Fields beyond the header's belong to a date that holds the separator.
    const std::size_t extra = fields.size() > layout.columns ? fields.size() - layout.columns : 0;
    const auto fieldOf = [&](std::size_t column) -> std::string_view {
        const std::size_t index = column > layout.dateColumn ? column + extra : column;
        return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
    };
    parts.date = JoinFields(fields, layout.dateColumn, std::min(fields.size(), layout.dateColumn + extra + 1),
                            layout.separator);
    for (const std::size_t column : layout.numberColumns) {
        const std::string_view field = fieldOf(column);
        if (field.empty() && parts.problem.empty())
            parts.problem = Quoted(layout.names[column]) + " is empty";
        AppendNumberTexts(field, parts.numbers);
    }
    return parts;
}

// --- Dates ------------------------------------------------------------------------------------

// A date as the file gives it: whole, or day and month in the order that the file settles.
struct SourceDate {
    bool dayMonthPair = false;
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

// "1987-06-03", "03/06/1987", "6.3.1987", "03-06-1987".
std::optional<SourceDate> NumericDate(std::string_view text)
{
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
    if (!text.empty())
        return std::nullopt;
    SourceDate date;
    if (groups[0].size() == 4 && groups[1].size() <= 2 && groups[2].size() <= 2) {
        date.date = {NumberOf(groups[0]), NumberOf(groups[1]), NumberOf(groups[2])};
        return date;
    }
    if (groups[2].size() == 4 && groups[0].size() <= 2 && groups[1].size() <= 2) {
        date.dayMonthPair = true;
        date.date.year = NumberOf(groups[2]);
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
    const std::string suffix = NormalName(word.substr(digits));
    if (!suffix.empty() && suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th")
        return -1;
    return NumberOf(word.substr(0, digits));
}

// "Jun 3, 1987", "3 June 1987", "Wed, 03 Jun 1987", "03-Jun-1987".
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
    if (words.size() != 3 || words[2].size() != 4 || !AllDigits(words[2]))
        return std::nullopt;
    int month = NameIndex(words[0], Calendar::MonthNames, 1, 12);
    int day = DayNumber(words[1]);
    if (month < 0) {
        month = NameIndex(words[1], Calendar::MonthNames, 1, 12);
        day = DayNumber(words[0]);
    }
    if (month < 0 || day < 0)
        return std::nullopt;
    date.date = {NumberOf(words[2]), month, day};
    return date;
}

std::optional<SourceDate> ParseDate(std::string_view text)
{
    text = TrimBlanks(text);
    if (std::optional<SourceDate> numeric = NumericDate(text))
        return numeric;
    return NamedMonthDate(text);
}

// --- Reading ----------------------------------------------------------------------------------

// A line as read, before its date is settled.
struct PendingLine {
    int line = 0;
    std::string dateText;
    std::optional<SourceDate> date;
    std::vector<std::string> numbers;
    std::string problem;
};

bool LooksLikeDraw(const LineParts& parts)
{
    return parts.problem.empty() && parts.numbers.size() == NumbersPerDraw
        && std::all_of(parts.numbers.begin(), parts.numbers.end(), [](const std::string& n) { return AllDigits(n); })
        && ParseDate(parts.date).has_value();
}

// The separator and header that read the most lines at the top of the file as draws; none when
// no way reads any, and then problem says why.
std::optional<Layout> ChooseLayout(const std::vector<SourceLine>& lines, std::string& problem)
{
    std::optional<Layout> best;
    std::size_t bestCount = 0;
    std::string headerProblem;
    for (const Separator separator : Separators) {
        std::string missing;
        const std::string_view first = lines.front().text;
        std::optional<Layout> layout = first.size() > ResultsLineLength
            ? std::nullopt
            : HeaderLayout(SplitFields(first, separator), separator, missing);
        if (!missing.empty()) {
            if (headerProblem.empty())
                headerProblem = missing;
            continue;
        }
        if (!layout) {
            layout.emplace();
            layout->separator = separator;
        }
        std::size_t count = 0;
        const std::size_t end = std::min(lines.size(), SampleLines + 1);
        for (std::size_t index = layout->hasHeader ? 1 : 0; index < end; ++index)
            count += LooksLikeDraw(SplitLineParts(lines[index].text, *layout));
        if (count > bestCount) {
            best = layout;
            bestCount = count;
        }
    }
    if (!best)
        problem = !headerProblem.empty() ? headerProblem : "no line gives a date and seven numbers";
    return best;
}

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

// The order of day and month for the whole file, or what leaves it open.
std::optional<DayOrder> SettleDayOrder(const std::vector<PendingLine>& lines, std::string& problem)
{
    const PendingLine* dayFirst = nullptr;
    const PendingLine* monthFirst = nullptr;
    const PendingLine* ambiguous = nullptr;
    bool dayFirstOnDrawDays = true;
    bool monthFirstOnDrawDays = true;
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
        if (!ambiguous)
            ambiguous = &line;
        dayFirstOnDrawDays = dayFirstOnDrawDays && OnDrawDay(Reading(date, DayOrder::DayFirst));
        monthFirstOnDrawDays = monthFirstOnDrawDays && OnDrawDay(Reading(date, DayOrder::MonthFirst));
    }
    if (dayFirst && monthFirst) {
        problem = "the dates put the day first on line " + std::to_string(dayFirst->line) + " (" + dayFirst->dateText
            + ") and the month first on line " + std::to_string(monthFirst->line) + " (" + monthFirst->dateText + ")";
        return std::nullopt;
    }
    if (dayFirst)
        return DayOrder::DayFirst;
    if (monthFirst)
        return DayOrder::MonthFirst;
    if (!ambiguous || dayFirstOnDrawDays != monthFirstOnDrawDays)
        return monthFirstOnDrawDays && !dayFirstOnDrawDays ? DayOrder::MonthFirst : DayOrder::DayFirst;
    const SourceDate& date = *ambiguous->date;
    problem = "the order of day and month cannot be settled: " + ambiguous->dateText + " (line "
        + std::to_string(ambiguous->line) + ") reads as " + ReadingText(Reading(date, DayOrder::DayFirst))
        + " (day first) or as " + ReadingText(Reading(date, DayOrder::MonthFirst)) + " (month first)";
    return std::nullopt;
}

// The draw index of a line's date, or why it has none.
std::string PlaceLine(const PendingLine& line, DayOrder order, int& drawIndex)
{
    if (!line.date)
        return Quoted(line.dateText) + " is not a date";
    const Calendar::CalendarDate date = Reading(*line.date, order);
    if (!Calendar::IsValidDate(date))
        return Quoted(line.dateText) + " is not a date";
    const int weekday = Calendar::WeekdayOf(date);
    if (line.date->weekday >= 0 && line.date->weekday != weekday)
        return Quoted(line.dateText) + ": " + Calendar::DateName(date) + " is a " + Calendar::WeekdayNames[weekday];
    const Calendar::DatePlace place = Calendar::PlaceDate(date);
    switch (place.kind) {
    case Calendar::DatePlace::Kind::Draw:
        drawIndex = place.drawIndex;
        return {};
    case Calendar::DatePlace::Kind::NoDrawDay:
        return Calendar::DateName(date) + " is no draw day: a " + Calendar::WeekdayNames[weekday];
    case Calendar::DatePlace::Kind::BeforeFirstDraw:
        return Calendar::DateName(date) + " is before the first draw, June 3, 1987";
    case Calendar::DatePlace::Kind::PastLastDraw:
        break;
    }
    return Calendar::DateName(date) + " is past the last draw of the calendar, February 13, 2077";
}

std::string ReadNumbers(const std::vector<std::string>& texts, DrawRecord& record)
{
    if (texts.size() != NumbersPerDraw)
        return std::to_string(texts.size()) + (texts.size() == 1 ? " number" : " numbers") + ", expected 7";
    for (int position = 1; position <= 7; ++position) {
        std::string problem = ParseDrawNumber(texts[position - 1], record[position]);
        if (problem.empty() && record[position] == 0)
            problem = texts[position - 1] + " is not a number from 1 to 54";
        if (!problem.empty())
            return problem;
    }
    return CheckDrawNumbers(record);
}

ResultsReading Refused(std::string_view fileName, const std::string& problem)
{
    return {false, std::string(fileName) + ": " + problem, {}, {}};
}

std::string DrawDateName(int drawIndex)
{
    const Calendar::DrawDay day = Calendar::DrawDate(drawIndex);
    return Calendar::DateName({day.year, day.month, day.day});
}

}  // namespace

ResultsReading ParseResults(std::string_view content, std::string_view fileName)
{
    const std::vector<SourceLine> lines = SplitLines(content);
    if (lines.empty())
        return Refused(fileName, "holds no results");
    if (lines.size() > ResultsLineLimit)
        return Refused(fileName, "holds more than " + std::to_string(ResultsLineLimit) + " lines");
    std::string problem;
    const std::optional<Layout> layout = ChooseLayout(lines, problem);
    if (!layout)
        return Refused(fileName, problem);

    ResultsReading reading{true, {}, {}, {}};
    std::vector<PendingLine> pending;
    for (std::size_t index = layout->hasHeader ? 1 : 0; index < lines.size(); ++index) {
        LineParts parts = SplitLineParts(lines[index].text, *layout);
        if (parts.tooLong) {
            reading.skipped.push_back({lines[index].number, std::move(parts.problem)});
            continue;
        }
        std::string dateText(TrimBlanks(parts.date));
        std::optional<SourceDate> date = ParseDate(dateText);
        pending.push_back(
            {lines[index].number, std::move(dateText), date, std::move(parts.numbers), std::move(parts.problem)});
    }
    const std::optional<DayOrder> order = SettleDayOrder(pending, problem);
    if (!order)
        return Refused(fileName, problem);

    for (const PendingLine& line : pending) {
        ResultsDraw draw{0, {}, line.line};
        std::string why = PlaceLine(line, *order, draw.drawIndex);
        if (why.empty())
            why = line.problem;
        if (why.empty())
            why = ReadNumbers(line.numbers, draw.record);
        if (why.empty())
            reading.draws.push_back(draw);
        else
            reading.skipped.push_back({line.line, std::move(why)});
    }

    // Lines that give one date: the same draw again is passed over, other numbers drop them all.
    std::stable_sort(reading.draws.begin(), reading.draws.end(),
                     [](const ResultsDraw& a, const ResultsDraw& b) { return a.drawIndex < b.drawIndex; });
    std::vector<ResultsDraw> draws;
    for (std::size_t first = 0; first < reading.draws.size();) {
        std::size_t end = first + 1;
        bool conflict = false;
        while (end < reading.draws.size() && reading.draws[end].drawIndex == reading.draws[first].drawIndex) {
            conflict = conflict || !SameNumbers(reading.draws[end].record, reading.draws[first].record);
            ++end;
        }
        const std::string date = DrawDateName(reading.draws[first].drawIndex);
        for (std::size_t index = first; index < end; ++index) {
            const ResultsDraw& draw = reading.draws[index];
            if (conflict) {
                const ResultsDraw& other = reading.draws[index == first ? first + 1 : first];
                reading.skipped.push_back({draw.line,
                                           date + " is also on line " + std::to_string(other.line)
                                               + " with other numbers: both are skipped"});
            } else if (index > first) {
                reading.skipped.push_back(
                    {draw.line, date + " is the same draw as on line " + std::to_string(reading.draws[first].line)});
            } else {
                draws.push_back(draw);
            }
        }
        first = end;
    }
    reading.draws = std::move(draws);
    std::sort(reading.skipped.begin(), reading.skipped.end(),
              [](const SkippedLine& a, const SkippedLine& b) { return a.line < b.line; });
    return reading;
}

ResultsReading ReadResultsFile(const std::string& path)
{
    const WholeFile file = ReadWholeFile(path, false, ResultsSizeLimit);
    if (file.status != WholeFile::Status::Read)
        return {false, file.error, {}, {}};
    return ParseResults(file.content, path);
}
