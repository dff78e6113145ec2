// One copy of the program at a time for a user: a second start ends at once, and a copy that
// crashed blocks no later start. Each test has a runtime directory, so a lock, of its own.

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Whether the process holds the exclusive lock on the file, as the kernel reports it for the
// process's open files; asking so takes no lock that could turn a starting copy away.
bool HoldsLock(ChildProcess& process, const fs::path& file)
{
    std::error_code ignored;
    const fs::path descriptors = "/proc/" + std::to_string(process.Pid()) + "/fd";
    for (const auto& descriptor : fs::directory_iterator(descriptors, ignored)) {
        if (fs::read_symlink(descriptor.path(), ignored) != file)
            continue;
        std::ifstream info("/proc/" + std::to_string(process.Pid()) + "/fdinfo/"
                           + descriptor.path().filename().string());
        for (std::string line; std::getline(info, line);)
            if (line.starts_with("lock:") && line.find("FLOCK") != std::string::npos
                && line.find("WRITE") != std::string::npos)
                return true;
    }
    return false;
}

// False when it ended or did not take the lock within a minute.
bool WaitUntilItHoldsTheLock(ChildProcess& process, const fs::path& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (process.Running() && std::chrono::steady_clock::now() < deadline) {
        if (HoldsLock(process, file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class SingleInstanceTest : public testing::Test {
protected:
    TemporaryDirectory runtime;
    const fs::path lock = runtime / "tallyhex.lock";
    // A start of the GUI: no option that runs it without a display.
    const Launch gui{.arguments = {TALLYHEX_BINARY},
                     .environment = {{"XDG_RUNTIME_DIR", runtime.Path().string()},
                                     {"XDG_DATA_HOME", (runtime / "data").string()},
                                     {"QT_QPA_PLATFORM", "offscreen"}}};

    // A start while another copy runs: it ends by itself, with status 0 and without a word.
    void ExpectTurnedAway()
    {
        ChildProcess late(gui);
        ASSERT_TRUE(late.WaitForEnd()) << "a second copy still runs";
        EXPECT_EQ(late.Outcome(), "exit status 0");
        EXPECT_EQ(late.Output(), "");
        EXPECT_EQ(late.Errors(), "");
    }
};

TEST_F(SingleInstanceTest, ASecondStartEndsAtOnceWhileTheFirstRuns)
{
    ChildProcess first(gui);
    ASSERT_TRUE(WaitUntilItHoldsTheLock(first, lock)) << first.Outcome() << "\n" << first.Errors();
    ExpectTurnedAway();
    ExpectTurnedAway();
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(HoldsLock(first, lock));
}

TEST_F(SingleInstanceTest, AKilledCopyBlocksNoLaterStart)
{
    {
        ChildProcess first(gui);
        ASSERT_TRUE(WaitUntilItHoldsTheLock(first, lock)) << first.Outcome() << "\n" << first.Errors();
        first.Signal(SIGKILL);
        ASSERT_TRUE(first.WaitForEnd());
        EXPECT_EQ(first.Outcome(), "killed by signal 9");
    }
    ASSERT_TRUE(fs::exists(lock)) << "the killed copy should leave its lock file behind";

    ChildProcess next(gui);
    ASSERT_TRUE(WaitUntilItHoldsTheLock(next, lock)) << next.Outcome() << "\n" << next.Errors();
    ExpectTurnedAway();  // it is the one copy now
    EXPECT_TRUE(next.Running()) << "it runs until it is ended";
    next.Signal(SIGTERM);
    ASSERT_TRUE(next.WaitForEnd());
    EXPECT_EQ(next.Outcome(), "killed by signal 15");
}

TEST(SingleInstanceLockTest, ALockThatCannotBeTakenIsSaidAndTheProgramRuns)
{
    TemporaryDirectory scratch;
    std::ofstream(scratch / "file") << "not a folder\n";
    // Places where no user, root included, can make the lock file.
    for (const fs::path& runtime : {fs::path("/proc"), scratch / "file"}) {
        SCOPED_TRACE(runtime.string());
        ChildProcess copy({.arguments = {TALLYHEX_BINARY},
                           .environment = {{"XDG_RUNTIME_DIR", runtime.string()},
                                           {"XDG_DATA_HOME", (scratch / "data").string()},
                                           {"QT_QPA_PLATFORM", "offscreen"}}});
        const std::string said = "tallyhex: cannot take the lock that keeps a second copy from starting ("
            + (runtime / "tallyhex.lock").string() + ": ";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (copy.Running() && copy.Errors().find(said) == std::string::npos
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_NE(copy.Errors().find(said), std::string::npos) << copy.Errors();
        EXPECT_TRUE(copy.Running()) << copy.Outcome();
    }
}

}  // namespace
