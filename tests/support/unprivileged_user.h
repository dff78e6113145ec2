#pragma once

// Root passes every permission check, so a test of what a user without the permission meets
// would guard nothing in a run as root (CI). While an UnprivilegedUser lives, such a process acts
// as the user nobody instead (its effective user and group, no supplementary groups), and the
// folder it is given, if any, with all in it, is nobody's; as any other user it does nothing.

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

class UnprivilegedUser {
public:
    explicit UnprivilegedUser(const std::filesystem::path& folder = {})
    {
        if (geteuid() != 0)
            return;
        root_ = true;
        groups_.resize(std::size_t(getgroups(0, nullptr)));
        groups_.resize(std::size_t(std::max(getgroups(int(groups_.size()), groups_.data()), 0)));
        const passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            problem_ = "there is no user nobody";
            return;
        }
        if ((!folder.empty() && !HandOver(folder, *nobody)) || setgroups(0, nullptr) != 0
            || setegid(nobody->pw_gid) != 0 || seteuid(nobody->pw_uid) != 0) {
            problem_ = std::string("cannot act as the user nobody: ") + std::strerror(errno);
            Restore();
        }
    }
    ~UnprivilegedUser() { Restore(); }
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

    // Empty when the process runs as an unprivileged user now.
    const std::string& Problem() const { return problem_; }

private:
    static bool HandOver(const std::filesystem::path& folder, const passwd& user)
    {
        std::error_code error;
        bool owned = lchown(folder.c_str(), user.pw_uid, user.pw_gid) == 0;
        for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
             owned && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
            owned = lchown(entry->path().c_str(), user.pw_uid, user.pw_gid) == 0;
        return owned && !error;
    }

    void Restore()
    {
        if (root_ && seteuid(0) == 0 && setegid(0) == 0)
            setgroups(groups_.size(), groups_.data());
    }

    bool root_ = false;
    std::vector<gid_t> groups_;
    std::string problem_;
};
