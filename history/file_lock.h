#pragma once

#include <chrono>
#include <string>

// The exclusive lock of a file's saves, ".NAME.tallyhex-lock" beside it, held while it lives, so
// that the saves of several runs never interleave. The lock file stays: removing it could let two
// saves hold locks on two different files.
class SaveLock {
public:
    SaveLock() = default;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    ~SaveLock();

    // Takes the lock of the file target. While another program holds it, says so on stderr at once
    // ("tallyhex: waiting for LOCK held by another program") and waits for it, for patience at
    // most: then error is "cannot lock LOCK: another program still holds it". A lock path that is
    // no regular file is refused ("cannot lock LOCK: it is not a regular file").
    bool Take(const std::string& target, std::chrono::milliseconds patience, std::string& error);

private:
    int fd_ = -1;
};
