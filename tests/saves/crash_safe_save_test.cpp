// A save cut short at any moment, by a kill that gives the program no chance to clean up, leaves
// the history file whole: the old history or the new one. One stopped by a signal that it can
// answer (SIGTERM, SIGINT, SIGHUP) leaves nothing beside it either, and ends as the signal ends a
// program.

#include "history/draw_history.h"
#include "history/history_file.h"
#include "support/temporary_directory.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int Kills = 200;

// Two corrections of the same old draw: the built-in history with one or the other.
const DrawRecord Corrections[2] = {DrawRecord{{4, 8, 15, 16, 23, 42, 1}}, DrawRecord{{54, 1, 20, 33, 2, 41, 9}}};
constexpr int CorrectedSlot = 100;

std::vector<DrawRecord> Corrected(int which)
{
    InstallBuiltInHistory();
    BuildTwoYearWindow();
    if (!SaveDraw(CorrectedSlot, Corrections[which]))
        ADD_FAILURE() << "the store refused a draw";
    return {DrawArchive, DrawArchive + DrawCount};
}

// As a run saves that has just read the file: the file first, then the store.
bool Save(int which, const fs::path& path)
{
    HistoryFile file;
    file.path = path.string();
    file.identity = ReadHistoryFile(file.path).identity;
    std::string error;
    return SaveDrawKept(file, CorrectedSlot, Corrections[which], error);
}

// Saves the two histories in turn until killed; one byte on ready once a save is done.
[[noreturn]] void SaveForever(const fs::path& path, int ready)
{
    for (long saves = 0;; ++saves) {
        if (!Save(saves % 2, path))
            _exit(1);
        if (saves == 0 && write(ready, "!", 1) != 1)
            _exit(1);
    }
}

// Starts a process that saves into path for ever, and sends it signal after a random delay within
// about two saves; its wait status.
int SignalASave(const fs::path& path, int signal, std::mt19937& random, std::chrono::microseconds saveTime)
{
    std::uniform_int_distribution<long> delay(0, 2 * saveTime.count());
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t saver = fork();
    if (saver < 0)
        return -1;
    if (saver == 0) {
        close(pipeEnds[0]);
        // As a program starts, whatever the test runner ignores (a shell's background job ignores SIGINT).
        for (const int ending : {SIGTERM, SIGINT, SIGHUP})
            std::signal(ending, SIG_DFL);
        SaveForever(path, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char byte = 0;
    const bool saving = read(pipeEnds[0], &byte, 1) == 1;
    close(pipeEnds[0]);
    if (saving)
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(saver, signal);
    int status = 0;
    if (waitpid(saver, &status, 0) != saver || !saving)
        return -1;
    return status;
}

// What one save takes here, of the file at path.
std::chrono::microseconds SaveTime(const fs::path& path)
{
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        Save(i % 2, path);
    fs::remove(path);
    fs::remove(path.parent_path() / ("." + path.filename().string() + ".tallyhex-lock"));
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 10;
}

std::set<std::string> LeftBeside(const fs::path& directory)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().filename() != "history.csv")
            names.insert(entry.path().filename());
    return names;
}

// A history file saved once, the two histories that the saves into it write in turn, and the
// random delays of the signals, from a seed the log shows.
class CrashSafeSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Save(1, path));
        saveTime = SaveTime(directory / "timing.csv");
    }
    const std::vector<DrawRecord> histories[2] = {Corrected(0), Corrected(1)};
    TemporaryDirectory directory;
    const fs::path path = directory / "history.csv";
    std::chrono::microseconds saveTime{};
    const unsigned seed = std::random_device()();
    std::mt19937 random{seed};
    testing::ScopedTrace trace{__FILE__, __LINE__, "seed " + std::to_string(seed)};
};

TEST_F(CrashSafeSaveTest, AKilledSaveLeavesTheOldOrTheNewHistoryWhole)
{

    int survived = 0;
    int found[2] = {};
    std::set<std::string> leftovers;
    int leftBehind = 0;
    int removedLater = 0;
    for (int kill = 1; kill <= Kills; ++kill) {
        const int status = SignalASave(path, SIGKILL, random, saveTime);
        ASSERT_TRUE(status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the saving process failed by itself";

        const HistoryReadResult read = ReadHistoryFile(path);
        ASSERT_EQ(read.status, HistoryReadResult::Status::Loaded) << "kill " << kill << ": " << read.error;
        const int which = read.draws == histories[0] ? 0 : read.draws == histories[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "kill " << kill << ": the file holds neither history, " << read.draws.size()
                             << " draws";
        ++found[which];

        // A kill can leave the one new file of the save it cut short, and nothing else; the lock
        // file stays from the first save on.
        const std::set<std::string> now = LeftBeside(directory.Path());
        int added = 0;
        for (const std::string& name : now) {
            if (name == ".history.csv.tallyhex-lock")
                continue;
            ASSERT_TRUE(name.starts_with(".history.csv.tallyhex-tmp-")) << "kill " << kill << " left " << name;
            added += !leftovers.contains(name);
        }
        ASSERT_LE(added, 1) << "kill " << kill;
        for (const std::string& name : leftovers)
            removedLater += !now.contains(name);
        leftBehind += added;
        leftovers = now;
        ++survived;
    }
    // Kills that always fell at the same point of the cycle would prove little.
    EXPECT_GT(found[0], 0);
    EXPECT_GT(found[1], 0);
    std::cout << "crash-safe saves: " << survived << " kills survived (the file held the first correction " << found[0]
              << " times, the second " << found[1] << " times); " << leftBehind
              << " kills left a temporary file beside it, " << removedLater << " of those removed by later saves\n";
}

TEST_F(CrashSafeSaveTest, ASaveStoppedByASignalLeavesNothingBesideAndEndsAsTheSignalEndsAProgram)
{

    constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
    for (int stop = 1; stop <= Kills; ++stop) {
        const int signal = Signals[stop % 3];
        const int status = SignalASave(path, signal, random, saveTime);
        ASSERT_TRUE(status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "stop " << stop << " by signal " << signal << ": wait status " << status;
        const HistoryReadResult read = ReadHistoryFile(path);
        ASSERT_EQ(read.status, HistoryReadResult::Status::Loaded) << "stop " << stop << ": " << read.error;
        ASSERT_TRUE(read.draws == histories[0] || read.draws == histories[1]) << "stop " << stop;
        ASSERT_EQ(LeftBeside(directory.Path()), std::set<std::string>{".history.csv.tallyhex-lock"})
            << "stop " << stop << " by signal " << signal;
    }
    std::cout << "stopped saves: " << Kills << " saves stopped by SIGTERM, SIGINT or SIGHUP, none left a file beside\n";
}

}  // namespace
