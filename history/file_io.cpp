#include "history/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>

#include "history/text_lines.h"

namespace {

constexpr std::string_view TemporaryMarker = ".tallyhex-tmp-";
// As many links as the system itself follows in one path.
constexpr int LinkLimit = 40;

FileIdentity IdentityOf(const struct stat& status)
{
    return {true, std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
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

// A save holds its new file locked (flock) until it is renamed or removed, so a new file that no
// program holds is what a killed save left, and goes before the next save takes room on the disk.
// An empty one may be of a save that has not locked it yet, and goes only once it is older than
// any save takes; so does one this user may not open (of a save by root cut short before it gave
// the file to its owner). No other name is ever touched.
void RemoveLeftoverTemporaries(const std::string& target)
{
    constexpr time_t LeftoverAge = 10 * 60;
    const std::string prefix = std::string(".").append(NameOf(target)).append(TemporaryMarker);
    DIR* entries = opendir(DirectoryOf(target).c_str());
    if (!entries)
        return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(entries)) {
        const std::string_view file = entry->d_name;
        if (file.size() != prefix.size() + 6 || !file.starts_with(prefix))
            continue;
        const int fd = openat(dirfd(entries), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat status {};
        const bool seen = fd >= 0 ? fstat(fd, &status) == 0
                                  : fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
        const bool old = now - status.st_mtime > LeftoverAge;
        if (seen && S_ISREG(status.st_mode)
            && (fd < 0 ? old : (status.st_size > 0 || old) && flock(fd, LOCK_EX | LOCK_NB) == 0))
            unlinkat(dirfd(entries), entry->d_name, 0);
        if (fd >= 0)
            close(fd);
    }
    closedir(entries);
}

// The signals that a user or the system sends to stop a program (kill, Ctrl-C, a closed terminal),
// which end it by default.
constexpr std::array<int, 3> EndingSignals = {SIGTERM, SIGINT, SIGHUP};

// The new file of the replacement under way, which an ending signal removes before the program ends
// as the signal ends it. The program replaces one file at a time, from one thread.
char PendingTemporary[PATH_MAX];
volatile std::sig_atomic_t HasPendingTemporary = 0;
std::array<struct sigaction, EndingSignals.size()> ActionsBefore;

extern "C" void RemovePendingTemporaryAndEnd(int signal)
{
    if (HasPendingTemporary)
        unlink(PendingTemporary);
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(signal, &usual, nullptr);
    // Held while this handler runs; delivered as it returns, the signal then ends the program.
    raise(signal);
}

// The ending signals held back while it lives, so that no handler runs while the pending
// temporary changes.
class EndingSignalsHeld {
public:
    EndingSignalsHeld()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : EndingSignals)
            sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t before_;
};

// Both with the ending signals held.
void WatchTemporary(const std::string& path)
{
    if (path.size() < sizeof PendingTemporary) {
        std::memcpy(PendingTemporary, path.c_str(), path.size() + 1);
        HasPendingTemporary = 1;
    }
    struct sigaction removing {};
    removing.sa_handler = RemovePendingTemporaryAndEnd;
    sigemptyset(&removing.sa_mask);
    for (std::size_t index = 0; index < EndingSignals.size(); ++index) {
        sigaction(EndingSignals[index], nullptr, &ActionsBefore[index]);
        // A signal that the program was started to ignore (nohup) stays ignored.
        if (ActionsBefore[index].sa_handler != SIG_IGN)
            sigaction(EndingSignals[index], &removing, nullptr);
    }
}

void UnwatchTemporary()
{
    HasPendingTemporary = 0;
    for (std::size_t index = 0; index < EndingSignals.size(); ++index)
        sigaction(EndingSignals[index], &ActionsBefore[index], nullptr);
}

// What may be replaced: a regular file with some write permission, or nothing yet; never a
// device or a pipe, which a rename would take away. Sets existing to the file's status.
bool CheckReplaceable(const std::string& target, std::optional<struct stat>& existing, std::string& error)
{
    struct stat status {};
    existing.reset();
    if (stat(target.c_str(), &status) != 0)
        return true;
    existing = status;
    if (S_ISDIR(status.st_mode))
        error = "cannot replace " + EscapedForMessage(target) + ": it is a directory";
    else if (!S_ISREG(status.st_mode))
        error = "cannot replace " + EscapedForMessage(target) + ": it is not a regular file";
    else if ((status.st_mode & 0222) == 0)
        error = "cannot replace " + EscapedForMessage(target) + ": it has no write permission";
    return error.empty();
}

std::string LargerThan(long long sizeLimit)
{
    return "is larger than " + std::to_string(sizeLimit / (1024 * 1024)) + " MiB";
}

}  // namespace

std::string SystemError() { return std::strerror(errno); }

FileIdentity IdentityAt(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? IdentityOf(status) : FileIdentity{};
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string Beside(const std::string& path, std::string_view marker)
{
    return DirectoryOf(path) + "/." + NameOf(path) + std::string(marker);
}

WholeFile ReadWholeFile(const std::string& path, bool takesPipes, std::optional<long long> sizeLimit)
{
    // A history file is opened without waiting, so that a named pipe given as one cannot hang
    // the program.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (takesPipes ? 0 : O_NONBLOCK));
    if (fd < 0) {
        if (errno == ENOENT)
            return {WholeFile::Status::Missing, {}, EscapedForMessage(path) + ": does not exist", {}};
        const std::string problem = EscapedForMessage(path) + ": cannot open: " + SystemError();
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
        file.error = EscapedForMessage(path) + ": " + problem;
    }
    return file;
}

Replacement::~Replacement()
{
    if (!temporary.empty()) {
        EndingSignalsHeld held;
        unlink(temporary.c_str());
        UnwatchTemporary();
    }
    if (fd >= 0)
        close(fd);
}

bool WriteReplacement(const std::string& path, std::string_view content, Replacement& replacement, std::string& error)
{
    std::optional<struct stat> existing;
    if (!FollowLinks(path, replacement.target, error) || !CheckReplaceable(replacement.target, existing, error))
        return false;
    RemoveLeftoverTemporaries(replacement.target);

    std::string temporary = Beside(replacement.target, TemporaryMarker) + "XXXXXX";
    {
        EndingSignalsHeld held;
        replacement.fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (replacement.fd < 0) {
            error = "cannot create a temporary file in " + EscapedForMessage(DirectoryOf(replacement.target)) + ": "
                + SystemError();
            return false;
        }
        replacement.temporary = temporary;
        WatchTemporary(temporary);
    }
    const int fd = replacement.fd;
    struct stat written {};
    std::string failure;
    // The owner and group go first, as changing them clears the set-id bits of the mode. A save
    // by another user, root above all, must not take the file from its owner.
    if (flock(fd, LOCK_EX) != 0)
        failure = "cannot lock ";
    else if (existing && fchown(fd, existing->st_uid, existing->st_gid) != 0)
        failure = "cannot keep the owner of ";
    else if (fchmod(fd, existing ? existing->st_mode & 07777 : 0644) != 0)
        failure = "cannot set the mode of ";
    else if (!WriteAll(fd, content))
        failure = "cannot write ";
    else if (fsync(fd) != 0)
        failure = "cannot sync ";
    else if (fstat(fd, &written) != 0)
        failure = "cannot write ";
    if (!failure.empty()) {
        error = failure + EscapedForMessage(replacement.target) + ": " + SystemError();
        return false;
    }
    replacement.written = IdentityOf(written);
    return true;
}

bool CommitReplacement(Replacement& replacement, std::string& error)
{
    const std::string& target = replacement.target;
    if (std::optional<struct stat> existing; !CheckReplaceable(target, existing, error))
        return false;
    {
        EndingSignalsHeld held;
        if (rename(replacement.temporary.c_str(), target.c_str()) != 0) {
            error = "cannot replace " + EscapedForMessage(target) + ": " + SystemError();
            return false;
        }
        replacement.temporary.clear();
        UnwatchTemporary();
    }

    const std::string directory = DirectoryOf(target);
    const int directoryFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = directoryFd >= 0 && fsync(directoryFd) == 0;
    if (!synced)
        error = EscapedForMessage(target) + " is replaced, but cannot sync " + EscapedForMessage(directory) + ": "
            + SystemError();
    if (directoryFd >= 0)
        close(directoryFd);
    return synced;
}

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
    error = "cannot follow " + EscapedForMessage(path) + ": " + std::strerror(ELOOP);
    return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error)
{
    Replacement replacement;
    return WriteReplacement(path, content, replacement, error) && CommitReplacement(replacement, error);
}
