// Outputs that cannot be written whole: on a full disk, under a file size limit, onto a device
// that takes nothing. The run says why, ends with status 1 and leaves no part of a file.

#include "support/case_names.h"
#include "support/child_process.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

// A small file system of its own, filled to the last block. Mounting it needs root.
class FullDisk {
public:
    explicit FullDisk(const fs::path& at) : at_(at)
    {
        fs::create_directory(at_);
        if (::mount("tallyhex-full", at_.c_str(), "tmpfs", 0, "size=256k") != 0) {
            problem_ = std::strerror(errno);
            return;
        }
        mounted_ = true;
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {}
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Problem() const { return problem_; }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string problem_;
};

// The place of the output, by its name.
class FullDiskTest : public testing::TestWithParam<const char*> {};

TEST_P(FullDiskTest, AnOutputThatCannotBeWrittenWholeEndsTheRunWithStatus1AndLeavesNoFile)
{
    TemporaryDirectory scratch;
    const FullDisk fullDisk(scratch / "full");
    const fs::path limited = scratch / "limited";
    fs::create_directory(limited);
    // Under the limit a write past 1024 bytes fails; the signal that would kill the writer is
    // ignored, and stays so in the program.
    const std::vector<std::string> sizeLimit = {"prlimit", "--fsize=1024"};
    ::signal(SIGXFSZ, SIG_IGN);

    const struct {
        const char* what;
        fs::path directory;  // of the output; empty: the output is /dev/full
        std::vector<std::string> runAs;
        std::string reason;
    } places[] = {
        {"a full disk", scratch / "full", {}, "No space left on device"},
        {"a file size limit", limited, sizeLimit, "File too large"},
        {"a device", {}, {}, "it is not a regular file"},
    };
    const auto place = std::find_if(std::begin(places), std::end(places),
                                    [](const auto& candidate) { return candidate.what == std::string(GetParam()); });
    ASSERT_NE(place, std::end(places)) << "no place " << GetParam();
    if (place->directory == scratch / "full" && !fullDisk.Mounted())
        GTEST_SKIP() << "cannot mount a small file system: " << fullDisk.Problem();
    for (const char* option : {"--screenshot", "--state", "--export-history"}) {
        SCOPED_TRACE(option);
        const fs::path output = place->directory.empty() ? fs::path("/dev/full") : place->directory / "output";
        const std::set<std::string> before
            = place->directory.empty() ? std::set<std::string>{} : FileNames(place->directory);
        std::vector<std::string> command = place->runAs;
        command.insert(command.end(), {TALLYHEX_BINARY, option, output});
        ChildProcess program({.arguments = command,
                              .environment = {{"XDG_RUNTIME_DIR", scratch.Path().string()},
                                              {"XDG_DATA_HOME", (scratch / "data").string()}}});
        ASSERT_TRUE(program.WaitForEnd());
        EXPECT_EQ(program.Outcome(), "exit status 1");
        const std::string errors = program.Errors();
        EXPECT_NE(errors.find("tallyhex: "), std::string::npos) << errors;
        EXPECT_NE(errors.find(place->reason + "\n"), std::string::npos) << errors;
        if (place->directory.empty()) {
            struct stat status {};
            ASSERT_EQ(::stat("/dev/full", &status), 0);
            EXPECT_TRUE(S_ISCHR(status.st_mode)) << "/dev/full was replaced";
        } else {
            EXPECT_EQ(FileNames(place->directory), before) << "a part of the output is left";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, FullDiskTest, testing::Values("a full disk", "a file size limit", "a device"),
                         PhraseName);

}  // namespace
