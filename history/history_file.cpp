#include "history/history_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "history/draw_calendar.h"

namespace {

constexpr int FieldCount = 8;
constexpr std::array<std::string_view, FieldCount> FieldNames = {"date", "n1", "n2", "n3", "n4", "n5", "n6", "bonus"};
constexpr std::string_view HeaderLine = "date,n1,n2,n3,n4,n5,n6,bonus";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr int HighestNumber = 54;
constexpr std::size_t QuotedTextLimit = 20;

std::string Cut(std::string_view text)
{
    if (text.size() <= QuotedTextLimit)
        return std::string(text);
    return std::string(text.substr(0, QuotedTextLimit)) + "...";
}

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits a line at its commas without storing more than the fields a valid line has, so that a
// line of millions of commas costs no memory.
struct SplitLine {
    std::array<std::string_view, FieldCount> fields;
    std::size_t count = 0;
};

SplitLine SplitFields(std::string_view line)
{
    SplitLine split;
    std::size_t start = 0;
    for (;;) {
        const auto comma = line.find(',', start);
        // With no comma left, npos - start still reaches the end of the line.
        if (split.count < FieldCount)
            split.fields[split.count] = TrimBlanks(line.substr(start, comma - start));
        ++split.count;
        if (comma == std::string_view::npos)
            return split;
        start = comma + 1;
    }
}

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
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return "\"" + Cut(text) + "\" is not a number";
    int value = 0;
    for (const char digit : digits)
        value = std::min(value * 10 + (digit - '0'), HighestNumber + 1);
    if ((negative && value != 0) || value > HighestNumber)
        return Cut(text) + " is not a number from 1 to 54";
    number = static_cast<std::uint8_t>(value);
    return {};
}

std::string CheckDrawNumbers(const DrawRecord& record)
{
    if (record.IsMissing())
        return {};
    std::array<bool, HighestNumber + 1> seen{};
    for (const std::uint8_t number : record.numbers) {
        if (number == 0)
            return "0 beside other numbers (a missing draw has seven 0)";
    }
    for (const std::uint8_t number : record.numbers) {
        if (seen[number])
            return std::to_string(number) + " appears twice";
        seen[number] = true;
    }
    return {};
}

namespace {

std::string ParseDrawLine(std::string_view line, int drawIndex, DrawRecord& record)
{
    if (TrimBlanks(line).empty())
        return "empty line";
    const SplitLine split = SplitFields(line);
    const std::string counted = " (" + std::to_string(split.count) + ", expected 8)";
    if (split.count < FieldCount)
        return "too few fields" + counted;
    if (split.count > FieldCount)
        return "too many fields" + counted;
    for (int field = 0; field < FieldCount; ++field) {
        if (split.fields[field].empty())
            return std::string(FieldNames[field]) + " is empty";
    }
    const std::string expectedDate = Calendar::IsoDate(drawIndex);
    if (split.fields[0] != expectedDate)
        return "date " + Cut(split.fields[0]) + " should be " + expectedDate;
    for (int position = 1; position <= 7; ++position) {
        std::string problem = ParseDrawNumber(split.fields[position], record[position]);
        if (!problem.empty())
            return problem;
    }
    return CheckDrawNumbers(record);
}

HistoryReadResult Invalid(std::string error) { return {HistoryReadResult::Status::Invalid, {}, std::move(error)}; }

HistoryReadResult InvalidAt(std::string_view fileName, int lineNumber, const std::string& problem)
{
    return Invalid(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem);
}

std::string SystemError() { return std::strerror(errno); }

}  // namespace

std::string_view TakeLine(std::string_view& content)
{
    const auto end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

HistoryReadResult ParseHistory(std::string_view content, std::string_view fileName)
{
    if (content.starts_with(ByteOrderMark))
        content.remove_prefix(ByteOrderMark.size());
    if (content.empty())
        return InvalidAt(fileName, 1, "empty file, expected the header \"" + std::string(HeaderLine) + "\"");
    std::vector<DrawRecord> draws;
    int lineNumber = 0;
    while (!content.empty()) {
        ++lineNumber;
        const std::string_view line = TakeLine(content);

        std::string problem = FindNonTextByte(line);
        if (problem.empty() && lineNumber == 1)
            problem = CheckHeader(line);
        if (problem.empty() && lineNumber > 1) {
            if (draws.size() == MaxDrawCount)
                return InvalidAt(fileName, lineNumber, "more than 9362 draws");
            DrawRecord record;
            problem = ParseDrawLine(line, static_cast<int>(draws.size()), record);
            draws.push_back(record);
        }
        if (!problem.empty())
            return InvalidAt(fileName, lineNumber, problem);
    }
    if (draws.empty())
        return InvalidAt(fileName, 2, "no draws after the header");
    return {HistoryReadResult::Status::Loaded, std::move(draws), {}};
}

FileContent ReadRegularFile(const std::string& path, std::optional<long long> sizeLimit)
{
    // Non-blocking, so that a named pipe given as the file cannot hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {FileContent::Status::Missing, {}, path + ": does not exist"};
        return {FileContent::Status::Failed, {}, path + ": cannot open: " + SystemError()};
    }
    struct stat status {};
    std::string problem;
    std::string content;
    if (fstat(fd, &status) != 0) {
        problem = "cannot read: " + SystemError();
    } else if (S_ISDIR(status.st_mode)) {
        problem = "is a directory";
    } else if (!S_ISREG(status.st_mode)) {
        problem = "is not a regular file";
    } else if (sizeLimit && status.st_size > *sizeLimit) {
        problem = "is larger than " + std::to_string(*sizeLimit / (1024 * 1024)) + " MiB";
    } else {
        content.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                problem = "cannot read: " + SystemError();
            if (got <= 0)
                break;
            content.append(buffer, static_cast<std::size_t>(got));
            // A file that grows while it is read is held to the limit too.
            if (sizeLimit && static_cast<long long>(content.size()) > *sizeLimit) {
                problem = "is larger than " + std::to_string(*sizeLimit / (1024 * 1024)) + " MiB";
                break;
            }
        }
    }
    close(fd);
    if (!problem.empty())
        return {FileContent::Status::Failed, {}, path + ": " + problem};
    return {FileContent::Status::Read, std::move(content), {}};
}

HistoryReadResult ReadHistoryFile(const std::string& path)
{
    FileContent file = ReadRegularFile(path, std::nullopt);
    switch (file.status) {
    case FileContent::Status::Missing:
        return {HistoryReadResult::Status::Missing, {}, std::move(file.error)};
    case FileContent::Status::Failed:
        return Invalid(std::move(file.error));
    case FileContent::Status::Read:
        break;
    }
    return ParseHistory(file.content, path);
}

std::string FormatHistory(std::span<const DrawRecord> draws)
{
    std::string text(HeaderLine);
    text += '\n';
    for (std::size_t index = 0; index < draws.size(); ++index) {
        text += Calendar::IsoDate(static_cast<int>(index));
        for (const std::uint8_t number : draws[index].numbers) {
            text += ',';
            text += std::to_string(number);
        }
        text += '\n';
    }
    return text;
}

std::string FormatHistory() { return FormatHistory({DrawArchive, static_cast<std::size_t>(DrawCount)}); }

namespace {

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A save killed before its rename leaves its temporary file behind. One older than any save
// can take is such a leftover, and goes.
void RemoveLeftoverTemporaries(const std::string& directory, const std::string& name)
{
    constexpr time_t LeftoverAge = 10 * 60;
    const std::string prefix = "." + name + ".";
    DIR* entries = opendir(directory.c_str());
    if (!entries)
        return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(entries)) {
        const std::string_view file = entry->d_name;
        if (file.size() != prefix.size() + 6 || !file.starts_with(prefix))
            continue;
        struct stat status {};
        if (fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode)
            && now - status.st_mtime > LeftoverAge)
            unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error)
{
    const std::string directory = DirectoryOf(path);
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    mode_t mode = 0644;
    struct stat target {};
    if (stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        mode = target.st_mode & 07777;

    std::string temporary = directory + "/." + name + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file in " + directory + ": " + SystemError();
        return false;
    }
    const auto fail = [&](const std::string& what, bool closeFirst) {
        error = what + ": " + SystemError();
        if (closeFirst)
            close(fd);
        unlink(temporary.c_str());
        return false;
    };
    if (fchmod(fd, mode) != 0)
        return fail("cannot set the mode of " + temporary, true);
    if (!WriteAll(fd, content))
        return fail("cannot write " + temporary, true);
    if (fsync(fd) != 0)
        return fail("cannot sync " + temporary, true);
    if (close(fd) != 0)
        return fail("cannot write " + temporary, false);
    if (rename(temporary.c_str(), path.c_str()) != 0)
        return fail("cannot replace " + path, false);
    RemoveLeftoverTemporaries(directory, name);

    const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = directoryFd >= 0 && fsync(directoryFd) == 0;
    if (!synced)
        error = path + " is replaced, but cannot sync " + directory + ": " + SystemError();
    if (directoryFd >= 0)
        close(directoryFd);
    return synced;
}

namespace {

// Makes the directory and the missing ones above it, private to the user.
bool CreateDirectories(const std::string& directory, std::string& error)
{
    struct stat status {};
    if (directory.empty() || stat(directory.c_str(), &status) == 0)
        return true;
    const std::string parent = DirectoryOf(directory);
    if (parent != directory && !CreateDirectories(parent, error))
        return false;
    if (mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST)
        return true;
    error = "cannot create the directory " + directory + ": " + SystemError();
    return false;
}

// Renames the file that failed to load out of the way, never over another file. A file that is
// gone by now needs no keeping.
bool SetAside(HistoryFile& file, std::string& error)
{
    if (renameat2(AT_FDCWD, file.path.c_str(), AT_FDCWD, file.asidePath.c_str(), RENAME_NOREPLACE) != 0
        && errno != ENOENT) {
        error = "cannot rename " + file.path + " to " + file.asidePath + ": " + SystemError();
        return false;
    }
    file.asidePath.clear();
    return true;
}

// The file part of a save: the directory made when asked, a file that failed to load renamed
// aside, then the draws written atomically. Nothing to do without a path.
bool WriteKeptHistory(HistoryFile& file, std::span<const DrawRecord> draws, std::string& error)
{
    if (file.path.empty())
        return true;
    if (file.createsDirectory && !CreateDirectories(DirectoryOf(file.path), error))
        return false;
    if (!file.asidePath.empty() && !SetAside(file, error))
        return false;
    return WriteFileAtomically(file.path, FormatHistory(draws), error);
}

}  // namespace

bool SaveDrawKept(HistoryFile& file, int entrySlot, const DrawRecord& record, std::string& error)
{
    const int drawIndex = SavedDrawIndex(entrySlot);
    if (drawIndex < 0) {
        error = "the history has no place for a draw at entry " + std::to_string(entrySlot);
        return false;
    }
    std::vector<DrawRecord> draws(DrawArchive, DrawArchive + DrawCount);
    if (drawIndex == DrawCount)
        draws.push_back(record);
    else
        draws[drawIndex] = record;
    if (!WriteKeptHistory(file, draws, error))
        return false;
    return SaveDraw(entrySlot, record);
}

bool ReplaceHistoryKept(HistoryFile& file, const std::vector<DrawRecord>& draws, std::string& error)
{
    if (draws.empty() || draws.size() > MaxDrawCount) {
        error = "a history holds 1 to 9362 draws, not " + std::to_string(draws.size());
        return false;
    }
    if (!WriteKeptHistory(file, draws, error))
        return false;
    InstallHistory(draws);
    BuildTwoYearWindow();
    return true;
}
