/*
 * Reads, checks and writes the history as text, a header and then one line for each draw, and
 * keeps the file and the store in memory in step. A line's date is not stored: it follows from the
 * draw's index, so reading and writing both walk the calendar from draw 0. Reading stops at the
 * first problem and names its line. Saving goes to disk first, and the store in memory changes
 * only once that has succeeded. The identity recorded in HistoryFile is what lets a save notice
 * that another program changed the file.
 */
#include "history/history_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include "history/draw_calendar.h"
#include "history/file_lock.h"
#include "history/text_lines.h"

namespace {

constexpr int FieldCount = 8;
constexpr std::array<std::string_view, FieldCount> FieldNames = {"date", "n1", "n2", "n3", "n4", "n5", "n6", "bonus"};
constexpr std::string_view HeaderLine = "date,n1,n2,n3,n4,n5,n6,bonus";
constexpr int HighestNumber = 54;
constexpr std::size_t QuotedTextLimit = 20;

std::string Cut(std::string_view text) { return CutForMessage(text, QuotedTextLimit); }

// Splits a line at its commas without storing more than the fields a valid line has, so that a
// line of millions of commas costs no memory.
struct SplitLine {
    // Views into the line that was split, so they are valid only as long as its text. The count
    // goes on past the eight stored fields, so that a message can give the true number.
    std::array<std::string_view, FieldCount> fields;
    std::size_t count = 0;
};

SplitLine SplitFields(std::string_view line)
{
    SplitLine split;
    std::size_t start = 0;
    // Runs one place past the last character, so that the end of the line closes the last field.
    // An empty line thus has one field, and "5,,7" has three, the second one empty.
    for (std::size_t at = 0;; ++at) {
        if (at < line.size() && line[at] != ',')
            continue;
        if (split.count < FieldCount)
            split.fields[split.count] = TrimBlanks(line.substr(start, at - start));
        ++split.count;
        if (at == line.size())
            return split;
        start = at + 1;
    }
}

// Returns an empty string when the line is plain text, as the other checks here do when they find
// no problem. Columns count bytes from 1.
std::string FindNonTextByte(std::string_view line)
{
    for (std::size_t column = 0; column < line.size(); ++column) {
        const auto byte = static_cast<unsigned char>(line[column]);
        if (byte == '\t' || (byte >= 0x20 && byte <= 0x7E))
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "byte 0x%02X in column %zu is not plain text", byte, column + 1);
        return text;
    }
    return {};
}

std::string CheckHeader(std::string_view line)
{
    const SplitLine split = SplitFields(line);
    if (split.count == FieldCount && std::equal(FieldNames.begin(), FieldNames.end(), split.fields.begin()))
        return {};
    return "the header should be \"" + std::string(HeaderLine) + "\"";
}

}  // namespace

std::string ParseDrawNumber(std::string_view text, std::uint8_t& number)
{
    // The sign is taken off first so that "-5" is reported as out of range, not as no number. "-0"
    // passes as 0.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (!AllDigits(digits))
        return std::string("\"").append(Cut(text)).append("\" is not a number");
    int value = 0;
    // Held at 55, one above the highest number, so that a long run of digits cannot overflow yet
    // is still refused: 999 goes 9, 55, 55.
    for (const char digit : digits)
        value = std::min(value * 10 + (digit - '0'), HighestNumber + 1);
    // Zero passes here, since a missing draw is written with zeros; CheckDrawNumbers decides
    // whether it may stand.
    if ((negative && value != 0) || value > HighestNumber)
        return Cut(text) + " is not a number from 1 to 54";
    number = static_cast<std::uint8_t>(value);
    return {};
}

std::string CheckDrawNumbers(const DrawRecord& record)
{
    if (record.IsMissing())
        return {};
    // Indexed by the number itself, so each must be at most 54 here. Both ways of reading a line
    // ensure that before they call this.
    std::array<bool, HighestNumber + 1> seen{};
    // Zeros are looked for first, so that two of them beside other numbers are not reported as a
    // number that appears twice.
    for (const std::uint8_t number : record.numbers) {
        if (number == 0)
            return "0 beside other numbers (a missing draw has seven 0)";
    }
    // The bonus is among the seven, so it may not repeat a regular number either.
    for (const std::uint8_t number : record.numbers) {
        if (seen[number])
            return std::to_string(number) + " appears twice";
        seen[number] = true;
    }
    return {};
}

namespace {

// A line as the program writes it: the expected date and seven numbers of one or two digits,
// with commas between them and nothing else. Every such line reads alike by the general reading
// below, which also says what is wrong with any other line; this one reads the whole file of a
// long history in a third of the time.
bool ReadWrittenDrawLine(std::string_view line, std::string_view expectedDate, DrawRecord& record)
{
    if (!line.starts_with(expectedDate))
        return false;
    std::size_t at = expectedDate.size();
    const auto digitAt = [&line](std::size_t place) { return place < line.size() && IsDigit(line[place]); };
    for (int position = 1; position <= 7; ++position) {
        if (at >= line.size() || line[at] != ',' || !digitAt(at + 1))
            return false;
        int value = line[at + 1] - '0';
        at += 2;
        // Takes at most a second digit. A third one, as in "123", stands where the next comma or
        // the end of the line should be and fails there.
        if (digitAt(at))
            value = value * 10 + (line[at++] - '0');
        if (value > HighestNumber)
            return false;
        record[position] = static_cast<std::uint8_t>(value);
    }
    return at == line.size();
}

// A line of the draw whose date is EXPECTEDDATE.
std::string ParseDrawLine(std::string_view line, const std::string& expectedDate, DrawRecord& record)
{
    // A line refused here may have left some numbers in record; the general reading writes all
    // seven again or returns a problem.
    if (ReadWrittenDrawLine(line, expectedDate, record))
        return CheckDrawNumbers(record);
    if (TrimBlanks(line).empty())
        return "empty line";
    const SplitLine split = SplitFields(line);
    if (split.count != FieldCount)
        return (split.count < FieldCount ? "too few fields (" : "too many fields (") + std::to_string(split.count)
            + ", expected 8)";
    for (int field = 0; field < FieldCount; ++field) {
        if (split.fields[field].empty())
            return std::string(FieldNames[field]) + " is empty";
    }
    // The date must be the one due at this place, so a skipped, repeated or misplaced draw is
    // found at its own line.
    if (split.fields[0] != expectedDate)
        return "date " + Cut(split.fields[0]) + " should be " + expectedDate;
    for (int position = 1; position <= 7; ++position) {
        std::string problem = ParseDrawNumber(split.fields[position], record[position]);
        if (!problem.empty())
            return problem;
    }
    return CheckDrawNumbers(record);
}

HistoryReadResult Invalid(std::string error) { return {HistoryReadResult::Status::Invalid, {}, std::move(error), {}}; }

HistoryReadResult InvalidAt(std::string_view fileName, int lineNumber, const std::string& problem)
{
    return Invalid(EscapedForMessage(fileName) + ":" + std::to_string(lineNumber) + ": " + problem);
}

}  // namespace

HistoryReadResult ParseHistory(std::string_view content, std::string_view fileName)
{
    content = WithoutByteOrderMark(content);
    if (content.empty())
        return InvalidAt(fileName, 1, "empty file, expected the header \"" + std::string(HeaderLine) + "\"");
    std::vector<DrawRecord> draws;
    Calendar::DrawDay date = Calendar::DrawDate(0);
    int lineNumber = 0;
    while (!content.empty()) {
        ++lineNumber;
        const std::string_view line = TakeLine(content);

        std::string problem = FindNonTextByte(line);
        if (problem.empty() && lineNumber == 1)
            problem = CheckHeader(line);
        if (problem.empty() && lineNumber > 1) {
            // Checked before the line is parsed, as no further draw has a date. A blank line at
            // this point goes on to ParseDrawLine, which reports it as empty.
            if (draws.size() == MaxDrawCount && !TrimBlanks(line).empty())
                return InvalidAt(fileName, lineNumber, "more than 9362 draws");
            DrawRecord record;
            problem = ParseDrawLine(line, Calendar::IsoDate(date), record);
            draws.push_back(record);
            // No step after the last draw the calendar can date.
            if (draws.size() < MaxDrawCount)
                date = Calendar::NextDrawDate(date);
        }
        if (!problem.empty())
            return InvalidAt(fileName, lineNumber, problem);
    }
    if (draws.empty())
        return InvalidAt(fileName, 2, "no draws after the header");
    return {HistoryReadResult::Status::Loaded, std::move(draws), {}, {}};
}

HistoryReadResult ReadHistoryFile(const std::string& path)
{
    WholeFile file = ReadWholeFile(path, false);
    HistoryReadResult result;
    switch (file.status) {
    case WholeFile::Status::Missing:
        result = {HistoryReadResult::Status::Missing, {}, std::move(file.error), {}};
        break;
    case WholeFile::Status::Failed:
        result = Invalid(std::move(file.error));
        break;
    case WholeFile::Status::Read:
        result = ParseHistory(file.content, path);
        break;
    }
    // Set for every outcome, also for a missing or refused file, as a later save compares the file
    // on disk with the identity of what was read.
    result.identity = file.identity;
    return result;
}

std::string FormatHistory(std::span<const DrawRecord> draws)
{
    std::string text(HeaderLine);
    text += '\n';
    Calendar::DrawDay date = Calendar::DrawDate(0);
    for (std::size_t index = 0; index < draws.size(); ++index) {
        // Steps before each draw but the first, so the date never moves past that of the last draw
        // allowed.
        if (index > 0 && index < MaxDrawCount)
            date = Calendar::NextDrawDate(date);
        text += Calendar::IsoDate(date);
        // Numbers go out without padding or blanks, the form that ReadWrittenDrawLine accepts, and
        // a missing draw becomes seven 0.
        for (const std::uint8_t number : draws[index].numbers) {
            text += ',';
            text += std::to_string(number);
        }
        text += '\n';
    }
    return text;
}

// Relies on DrawCount, so BuildTwoYearWindow must have run since the store was last filled.
std::string FormatHistory() { return FormatHistory({DrawArchive, static_cast<std::size_t>(DrawCount)}); }

namespace {

// Makes the directory and the missing ones above it, private to the user.
bool CreateDirectories(const std::string& directory, std::string& error)
{
    struct stat status {};
    if (directory.empty() || stat(directory.c_str(), &status) == 0)
        return true;
    const std::string parent = DirectoryOf(directory);
    // The directory of "/" is "/" and that of "." is ".", so the comparison ends the recursion at
    // the top.
    if (parent != directory && !CreateDirectories(parent, error))
        return false;
    // EEXIST counts as success, as another program may have made the directory since the stat
    // above.
    if (mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    error = "cannot create the directory " + EscapedForMessage(directory) + ": " + SystemError();
    return false;
}

// Renames the file that failed to load out of the way, never over another file. From then on
// this run knows no file at the path, should the save still fail.
bool SetAside(HistoryFile& file, const std::string& target, std::string& error)
{
    if (renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, file.asidePath.c_str(), RENAME_NOREPLACE) != 0) {
        error = "cannot rename " + EscapedForMessage(target) + " to " + EscapedForMessage(file.asidePath) + ": "
            + SystemError();
        return false;
    }
    // Both fields change together: a retry must not move a file aside again, and the empty
    // identity matches the path where nothing stands now.
    file.asidePath.clear();
    file.identity = {};
    return true;
}

}  // namespace

bool SaveHistoryKept(HistoryFile& file, std::span<const DrawRecord> draws, std::string& error)
{
    // Without a path nothing is kept on disk, and success lets the callers go on to change the
    // store in memory.
    if (file.path.empty())
        return true;
    if (file.createsDirectory && !CreateDirectories(DirectoryOf(file.path), error))
        return false;
    Replacement replacement;
    // The slow part, writing and syncing the new file, comes before the lock, which then covers
    // only the check and the renames.
    if (!WriteReplacement(file.path, FormatHistory(draws), replacement, error))
        return false;
    SaveLock lock;
    if (!lock.Take(replacement.target, file.lockPatience, error))
        return false;
    // Must be done under the lock, or another run's save could come between this check and the
    // rename and be overwritten. For a file that was missing when read, both identities are empty
    // and match.
    if (IdentityAt(replacement.target) != file.identity) {
        error = EscapedForMessage(file.path) + " was changed by another program since it was read";
        return false;
    }
    // Comes after the identity check, so that only the file that was read is moved away.
    if (!file.asidePath.empty() && !SetAside(file, replacement.target, error))
        return false;
    const bool committed = CommitReplacement(replacement, error);
    // Renamed, even when only the sync of the folder failed: the file is this run's own now.
    if (replacement.temporary.empty())
        file.identity = replacement.written;
    return committed;
}

bool SaveDrawKept(HistoryFile& file, int entrySlot, const DrawRecord& record, std::string& error)
{
    const int drawIndex = SavedDrawIndex(entrySlot);
    if (drawIndex < 0) {
        error = "the history has no place for a draw at entry " + std::to_string(entrySlot);
        return false;
    }
    // The change is made in a copy, so a failed save leaves the store in memory as it was.
    std::vector<DrawRecord> draws(DrawArchive, DrawArchive + DrawCount);
    if (drawIndex == DrawCount)
        draws.push_back(record);
    else
        draws[drawIndex] = record;
    // The order matters: SaveDraw runs only when the file has been saved, and drawIndex was
    // checked above, so it finds a place for the same entry.
    return SaveHistoryKept(file, draws, error) && SaveDraw(entrySlot, record);
}

bool ReplaceHistoryKept(HistoryFile& file, const std::vector<DrawRecord>& draws, std::string& error)
{
    // InstallHistory ignores a size outside this range without a word, so it is refused here with
    // a message, before the file is touched.
    if (draws.empty() || draws.size() > MaxDrawCount) {
        error = "a history holds 1 to 9362 draws, not " + std::to_string(draws.size());
        return false;
    }
    if (!SaveHistoryKept(file, draws, error))
        return false;
    InstallHistory(draws);
    // InstallHistory fills only the ring and the archive; DrawCount and the window follow from
    // this call.
    BuildTwoYearWindow();
    return true;
}
