#pragma once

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

    // Takes the lock of the file target, waiting while another program holds it.
    bool Take(const std::string& target, std::string& error);

private:
    int fd_ = -1;
};
