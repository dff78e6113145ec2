#include "history/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "history/file_io.h"

namespace {

constexpr std::string_view LockMarker = ".tallyhex-lock";

}  // namespace

SaveLock::~SaveLock()
{
    if (fd_ >= 0)
        close(fd_);
}

bool SaveLock::Take(const std::string& target, std::string& error)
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
