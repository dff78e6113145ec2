#pragma once

// Another program that holds a file's lock (flock(2), as saves take it), through flock(1).

#include "support/child_process.h"

#include <sys/file.h>

#include <memory>
#include <string>

// The holder, once it holds the lock of path, which it lets go after the given seconds or when it
// is ended; nullptr when it could not take it.
inline std::unique_ptr<ChildProcess> HoldLock(const std::string& path, const std::string& seconds)
{
    const std::string program = FindProgram("flock");
    if (program.empty())
        return nullptr;
    auto holder = std::make_unique<ChildProcess>(Launch{{program, "--exclusive", "--close", path, "sleep", seconds}});
    for (;;) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (fd >= 0)
            close(fd);
        if (held)
            return holder;
        if (!holder->Running())
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
