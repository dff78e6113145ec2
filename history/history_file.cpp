#include "history/history_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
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

std::string Cut(std::string_view text) { return CutForMessage(text, QuotedTextLimit); }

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

std::string_view TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view WithoutByteOrderMark(std::string_view content)
{
    if (content.starts_with(ByteOrderMark))
        content.remove_prefix(ByteOrderMark.size());
    return content;
}

std::string CutForMessage(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    return std::string(text.substr(0, limit)) + "...";
}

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

HistoryReadResult Invalid(std::string error) { return {HistoryReadResult::Status::Invalid, {}, std::move(error), {}}; }

HistoryReadResult InvalidAt(std::string_view fileName, int lineNumber, const std::string& problem)
{
    return Invalid(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + problem);
}

std::string SystemError() { return std::strerror(errno); }

FileIdentity IdentityOf(const struct stat& status)
{
    return {true, std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// What stands at path now, following its links; none when stat fails.
FileIdentity IdentityAt(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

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
    content = WithoutByteOrderMark(content);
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
            if (draws.size() == MaxDrawCount && !TrimBlanks(line).empty())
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
    return {HistoryReadResult::Status::Loaded, std::move(draws), {}, {}};
}

namespace {

std::string LargerThan(long long sizeLimit)
{
    return "is larger than " + std::to_string(sizeLimit / (1024 * 1024)) + " MiB";
}

}  // namespace

WholeFile ReadWholeFile(const std::string& path, bool takesPipes, std::optional<long long> sizeLimit)
{
    // A history file is opened without waiting, so that a named pipe given as one cannot hang
    // the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (takesPipes ? 0 : O_NONBLOCK));
    if (fd < 0) {
        if (errno == ENOENT)
            return {WholeFile::Status::Missing, {}, path + ": does not exist", {}};
        const std::string problem = path + ": cannot open: " + SystemError();
        return {WholeFile::Status::Failed, {}, problem, IdentityAt(path)};
    }
    WholeFile file{WholeFile::Status::Read, {}, {}, {}};
    struct stat status {};
    std::string problem;
    if (fstat(fd, &status) != 0) {
        problem = "cannot read: " + SystemError();
    } else if (file.identity = IdentityOf(status); S_ISDIR(status.st_mode)) {
        problem = "is a directory";
    } else if (takesPipes && !S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        problem = "is not a regular file or a pipe";
    } else if (!takesPipes && !S_ISREG(status.st_mode)) {
        problem = "is not a regular file";
    } else if (sizeLimit && status.st_size > *sizeLimit) {
        problem = LargerThan(*sizeLimit);
    } else {
        file.content.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                problem = "cannot read: " + SystemError();
            if (got <= 0)
                break;
            file.content.append(buffer, static_cast<std::size_t>(got));
            // A file that grows while it is read, or a pipe, is held to the limit too.
            if (sizeLimit && static_cast<long long>(file.content.size()) > *sizeLimit) {
                problem = LargerThan(*sizeLimit);
                break;
            }
        }
    }
    close(fd);
    if (!problem.empty()) {
        file.status = WholeFile::Status::Failed;
        file.content.clear();
        file.error = path + ": " + problem;
    }
    return file;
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
    result.identity = file.identity;
    return result;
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

constexpr std::string_view TemporaryMarker = ".tallyhex-tmp-";
constexpr std::string_view LockMarker = ".tallyhex-lock";
// As many links as the system itself follows in one path.
constexpr int LinkLimit = 40;

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME" + marker, beside the file of path.
std::string Beside(const std::string& path, std::string_view marker)
{
    return DirectoryOf(path) + "/." + NameOf(path) + std::string(marker);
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

// A write killed before its rename leaves its temporary file behind. One older than any write
// can take is such a leftover, and goes; no other name is ever touched.
void RemoveLeftoverTemporaries(const std::string& target)
{
    constexpr time_t LeftoverAge = 10 * 60;
    const std::string prefix = "." + NameOf(target) + std::string(TemporaryMarker);
    DIR* entries = opendir(DirectoryOf(target).c_str());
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

// A file's new content, written and synced beside it, until it is renamed over the file.
struct Replacement {
    std::string target;  // the file replaced: the path with its links followed
    std::string temporary;  // empty once renamed or removed
    FileIdentity written;  // of the new file

    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement()
    {
        if (!temporary.empty())
            unlink(temporary.c_str());
    }
};

// What may be replaced: a regular file with some write permission, or nothing yet; never a
// device or a pipe, which a rename would take away. Sets mode to the file's or the default.
bool CheckReplaceable(const std::string& target, mode_t& mode, std::string& error)
{
    mode = 0644;
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return true;
    if (S_ISDIR(status.st_mode))
        error = "cannot replace " + target + ": it is a directory";
    else if (!S_ISREG(status.st_mode))
        error = "cannot replace " + target + ": it is not a regular file";
    else if ((status.st_mode & 0222) == 0)
        error = "cannot replace " + target + ": it has no write permission";
    mode = status.st_mode & 07777;
    return error.empty();
}

bool WriteReplacement(const std::string& path, std::string_view content, Replacement& replacement, std::string& error)
{
    mode_t mode = 0;
    if (!FollowLinks(path, replacement.target, error) || !CheckReplaceable(replacement.target, mode, error))
        return false;

    std::string temporary = Beside(replacement.target, TemporaryMarker) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file in " + DirectoryOf(replacement.target) + ": " + SystemError();
        return false;
    }
    replacement.temporary = temporary;
    struct stat written {};
    std::string failure;
    if (fchmod(fd, mode) != 0)
        failure = "cannot set the mode of ";
    else if (!WriteAll(fd, content))
        failure = "cannot write ";
    else if (fsync(fd) != 0)
        failure = "cannot sync ";
    else if (fstat(fd, &written) != 0)
        failure = "cannot write ";
    if (!failure.empty()) {
        error = failure + replacement.target + ": " + SystemError();
        close(fd);
        return false;
    }
    if (close(fd) != 0) {
        error = "cannot write " + replacement.target + ": " + SystemError();
        return false;
    }
    replacement.written = IdentityOf(written);
    return true;
}

// Renames the new file over its target, if that may still be replaced. Once it is renamed, the
// replacement's temporary is empty, also when the closing sync of the directory fails.
bool CommitReplacement(Replacement& replacement, std::string& error)
{
    const std::string& target = replacement.target;
    if (mode_t mode = 0; !CheckReplaceable(target, mode, error))
        return false;
    if (rename(replacement.temporary.c_str(), target.c_str()) != 0) {
        error = "cannot replace " + target + ": " + SystemError();
        return false;
    }
    replacement.temporary.clear();
    RemoveLeftoverTemporaries(target);

    const std::string directory = DirectoryOf(target);
    const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = directoryFd >= 0 && fsync(directoryFd) == 0;
    if (!synced)
        error = target + " is replaced, but cannot sync " + directory + ": " + SystemError();
    if (directoryFd >= 0)
        close(directoryFd);
    return synced;
}

}  // namespace

bool FollowLinks(const std::string& path, std::string& target, std::string& error)
{
    target = path;
    for (int links = 0; links <= LinkLimit; ++links) {
        struct stat status {};
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;  // what is not there yet, or cannot be seen, the write itself reports
        std::string link(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return true;
        link.resize(static_cast<std::size_t>(length));
        target = link.starts_with('/') ? link : DirectoryOf(target) + "/" + link;
    }
    error = "cannot follow " + path + ": " + std::strerror(ELOOP);
    return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error)
{
    Replacement replacement;
    return WriteReplacement(path, content, replacement, error) && CommitReplacement(replacement, error);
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

// The exclusive lock of a history file's saves, held while it lives. The lock file stays: removing
// it could let two saves hold locks on two different files.
class SaveLock {
public:
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    SaveLock() = default;
    ~SaveLock()
    {
        if (fd_ >= 0)
            close(fd_);
    }

    bool Take(const std::string& target, std::string& error)
    {
        const std::string path = Beside(target, LockMarker);
        fd_ = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
        if (fd_ < 0) {
            error = "cannot open the lock file " + path + ": " + SystemError();
            return false;
        }
        int locked;
        while ((locked = flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {}
        if (locked != 0)
            error = "cannot lock " + path + ": " + SystemError();
        return locked == 0;
    }

private:
    int fd_ = -1;
};

// Renames the file that failed to load out of the way, never over another file. From then on
// this run knows no file at the path, should the save still fail.
bool SetAside(HistoryFile& file, const std::string& target, std::string& error)
{
    if (renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, file.asidePath.c_str(), RENAME_NOREPLACE) != 0) {
        error = "cannot rename " + target + " to " + file.asidePath + ": " + SystemError();
        return false;
    }
    file.asidePath.clear();
    file.identity = {};
    return true;
}

}  // namespace

bool SaveHistoryKept(HistoryFile& file, std::span<const DrawRecord> draws, std::string& error)
{
    if (file.path.empty())
        return true;
    if (file.createsDirectory && !CreateDirectories(DirectoryOf(file.path), error))
        return false;
    Replacement replacement;
    if (!WriteReplacement(file.path, FormatHistory(draws), replacement, error))
        return false;
    SaveLock lock;
    if (!lock.Take(replacement.target, error))
        return false;
    if (IdentityAt(replacement.target) != file.identity) {
        error = file.path + " was changed by another program since it was read";
        return false;
    }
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
    std::vector<DrawRecord> draws(DrawArchive, DrawArchive + DrawCount);
    if (drawIndex == DrawCount)
        draws.push_back(record);
    else
        draws[drawIndex] = record;
    return SaveHistoryKept(file, draws, error) && SaveDraw(entrySlot, record);
}

bool ReplaceHistoryKept(HistoryFile& file, const std::vector<DrawRecord>& draws, std::string& error)
{
    if (draws.empty() || draws.size() > MaxDrawCount) {
        error = "a history holds 1 to 9362 draws, not " + std::to_string(draws.size());
        return false;
    }
    if (!SaveHistoryKept(file, draws, error))
        return false;
    InstallHistory(draws);
    BuildTwoYearWindow();
    return true;
}
