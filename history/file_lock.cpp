#include "history/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "history/file_io.h"
#include "history/text_lines.h"

namespace {

constexpr std::string_view LockMarker = ".tallyhex-lock";

}  // namespace

SaveLock::~SaveLock()
{
    if (fd_ >= 0)
        close(fd_);
}

bool SaveLock::Take(const std::string& target, std::chrono::milliseconds patience, std::string& error)
{
    const std::string path = Beside(target, LockMarker);
    const std::string named = EscapedForMessage(path);
    // Opened without waiting: a named pipe put in its place would wait for a writer for ever.
    fd_ = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        error = "cannot open the lock file " + named + ": " + SystemError();
        return false;
    }
    if (struct stat status{}; fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "cannot lock " + named + ": it is not a regular file";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (bool told = false;; told = true) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = "cannot lock " + named + ": " + SystemError();
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "cannot lock " + named + ": another program still holds it";
            return false;
        }
        // Said at once: a copy stopped with Ctrl-Z, or a hung one, holds it for as long as it lives.
        if (!told)
            std::fprintf(stderr, "tallyhex: waiting for %s held by another program\n", named.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
