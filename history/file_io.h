#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The program's dealings with files on disk: whole reads, the identity of what stands at a path,
// and replacements that are all or nothing.

// What tells whether the file at a path is still the one read there: its device, inode, size and
// time of change, or that there was none.
struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What stands at path now, following its links; none when it cannot be seen.
FileIdentity IdentityAt(const std::string& path);

// The system's text for the error of the last call that failed (errno).
std::string SystemError();

// The last part of path, the file's name; the directory of path ("." for a bare name); and
// ".NAME" + marker beside the file of path.
std::string NameOf(const std::string& path);
std::string DirectoryOf(const std::string& path);
std::string Beside(const std::string& path, std::string_view marker);

// The whole content of the file at path, read to its end. Refused: a directory, and anything but a
// regular file, or with takesPipes also a named pipe, which is then read as a stream, waiting for
// its writer. The error names path: "PATH: does not exist" (status Missing), "PATH: is a
// directory", "PATH: is not a regular file" ("... or a pipe"), "PATH: cannot open: Permission
// denied", "PATH: cannot read: Input/output error"; with a sizeLimit also "PATH: is larger than
// 64 MiB" (a limit of 64 MiB), checked before reading and while reading.
struct WholeFile {
    enum class Status { Read, Missing, Failed } status;
    std::string content;
    std::string error;  // empty only when Read
    FileIdentity identity;  // of what stands at path
};
WholeFile ReadWholeFile(const std::string& path, bool takesPipes, std::optional<long long> sizeLimit = std::nullopt);

// The name that path leads to through the symbolic links at its end (a link's target need not
// exist); false when they go round in a loop.
bool FollowLinks(const std::string& path, std::string& target, std::string& error);

// Replaces path by content, all or nothing: writes a new file beside it, named
// ".NAME.tallyhex-tmp-XXXXXX" (mode 0644, or the owner, group and mode of the file it replaces),
// syncs it, renames it over path and syncs the directory. A symbolic link stays: the file it leads
// to is replaced, or created. Refused: a path that is no regular file, or one with no write
// permission at all, even for root; a file whose owner and group the new file cannot take ("cannot
// keep the owner of PATH: Operation not permitted"). On failure path is left as it was, the new
// file is removed, and error says why ("cannot create a temporary file in DIR: ...", "cannot write
// PATH: No space left on device"). Only when the closing directory sync fails is path already
// replaced: then the result is false with "PATH is replaced, but cannot sync DIR: ...", as the
// change may not survive a crash. SIGTERM, SIGINT and SIGHUP during the write remove the new file
// and then end the program as they do by default. Each write first removes the new files that
// killed writes to the same name left (SIGKILL, a crash).
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error);

// The two steps of WriteFileAtomically, for a caller that checks the file between them: a file's
// new content, written and synced beside it, until it is renamed over the file. The destructor
// removes a temporary file that was not renamed.
struct Replacement {
    std::string target;  // the file replaced: the path with its links followed
    std::string temporary;  // empty once renamed or removed
    int fd = -1;  // of the new file, locked to tell other saves that it is in use
    FileIdentity written;  // of the new file

    Replacement() = default;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();
};
bool WriteReplacement(const std::string& path, std::string_view content, Replacement& replacement, std::string& error);
// Renames the new file over its target, if that may still be replaced. Once it is renamed, the
// replacement's temporary is empty, also when the closing sync of the directory fails.
bool CommitReplacement(Replacement& replacement, std::string& error);
