// History files given to the program itself: a bad one is named with its line and fault on stderr,
// ends the run with status 2 before any output, and is left exactly as it was.

#include "history/draw_history.h"
#include "history/history_file.h"
#include "support/case_names.h"
#include "support/child_process.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path BadHistoryDirectory = fs::path(TEST_DATA_DIR) / "bad-history";

struct ExpectedMessage {
    std::string fileName;
    std::string message;
};

void PrintTo(const ExpectedMessage& expected, std::ostream* out) { *out << expected.message; }

std::vector<ExpectedMessage> ReadExpectedMessages()
{
    std::vector<ExpectedMessage> table;
    std::ifstream file(BadHistoryDirectory / "expected-messages.txt");
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && !line.starts_with('#'))
            table.push_back({line.substr(0, line.find(':')), line});
    return table;
}

// The largest history the program takes.
std::string LargestHistory()
{
    InstallHistory(std::vector<DrawRecord>(MaxDrawCount, DrawRecord{{1, 2, 3, 4, 5, 6, 7}}));
    BuildTwoYearWindow();
    return FormatHistory();
}

// The files of the table that are not kept in the repository, made by the test.
const std::set<std::string> MadeByTheTest = {"too_many_draws.csv", "blank_after_the_last_draw.csv",
                                             "ten_megabyte_line.csv", "a_directory.csv", "unreadable.csv"};

void Make(const std::string& name, const fs::path& directory)
{
    const std::string header = "date,n1,n2,n3,n4,n5,n6,bonus\n";
    const fs::path path = directory / name;
    if (name == "too_many_draws.csv") {
        WriteFile(path, LargestHistory() + "2077-02-17,1,2,3,4,5,6,7\n");  // the date of draw index 9362
    } else if (name == "blank_after_the_last_draw.csv") {
        WriteFile(path, LargestHistory() + " \n");
    } else if (name == "ten_megabyte_line.csv") {
        WriteFile(path, header + "1987-06-03,1,2,3,4,5,6," + std::string(10'000'000, '7') + "\n");
    } else if (name == "a_directory.csv") {
        fs::create_directory(path);
        WriteFile(path / "inside.csv", header + "1987-06-03,1,2,3,4,5,6,7\n");
    } else if (name == "unreadable.csv") {
        fs::permissions(WriteFile(path, header + "1987-06-03,1,2,3,4,5,6,7\n"), fs::perms::none);
    }
}

constexpr uid_t Nobody = 65534;

// What a load must not change: the bytes where the test can read them, size, mode and time of change.
struct FileSnapshot {
    std::string bytes;
    off_t size = 0;
    mode_t mode = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileSnapshot&) const = default;
};

FileSnapshot Snapshot(const fs::path& path)
{
    FileSnapshot snapshot;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return snapshot;
    snapshot.size = status.st_size;
    snapshot.mode = status.st_mode;
    snapshot.modifiedNanoseconds = std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    if (S_ISREG(status.st_mode))
        snapshot.bytes = ReadFile(path);
    return snapshot;
}

// `tallyhex --history FILE --state STATE`, run in FILE's directory; runAs may run it as another user.
struct HistoryRun {
    std::string outcome;
    std::string output;
    std::string errors;
    std::string state;  // empty when not written
    bool fileUnchanged = false;
};

HistoryRun RunWithHistory(const fs::path& file, const fs::path& runtime, std::vector<std::string> runAs = {})
{
    TemporaryDirectory scratch;
    const fs::path state = scratch / "state.json";
    const FileSnapshot before = Snapshot(file);
    std::vector<std::string> command = std::move(runAs);
    command.insert(command.end(), {TALLYHEX_BINARY, "--history", file.filename(), "--state", state});
    ChildProcess program({.arguments = command,
                          .environment = {{"XDG_RUNTIME_DIR", runtime.string()}, {"QT_QPA_PLATFORM", "offscreen"}},
                          .directory = file.parent_path()});
    HistoryRun run;
    if (!program.WaitForEnd()) {
        run.outcome = "still running";
        return run;
    }
    run.outcome = program.Outcome();
    run.output = program.Output();
    run.errors = program.Errors();
    run.state = ReadFile(state);
    run.fileUnchanged = Snapshot(file) == before;
    return run;
}

class BadHistoryFileTest : public testing::TestWithParam<ExpectedMessage> {};

TEST_P(BadHistoryFileTest, IsRefusedWithItsMessageAndLeftAsItWas)
{
    const auto& [fileName, message] = GetParam();
    TemporaryDirectory scratch;
    const fs::path runtime = scratch / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    fs::path directory = BadHistoryDirectory;
    if (MadeByTheTest.contains(fileName)) {
        directory = scratch.Path();
        Make(fileName, directory);
    }
    ASSERT_TRUE(fs::exists(directory / fileName)) << "no file " << fileName;
    std::vector<std::string> runAs;
    if (fileName == "unreadable.csv" && ::geteuid() == 0) {
        // Root reads it all the same: the run drops to the user nobody, who needs a way to the file
        // and, for Qt, a runtime directory of its own.
        fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::others_exec);
        ASSERT_EQ(::chown(runtime.c_str(), Nobody, Nobody), 0) << std::strerror(errno);
        runAs = {"setpriv", "--reuid=" + std::to_string(Nobody), "--regid=" + std::to_string(Nobody), "--clear-groups"};
    }

    const HistoryRun run = RunWithHistory(directory / fileName, runtime, runAs);
    EXPECT_EQ(run.outcome, "exit status 2");
    EXPECT_EQ(run.errors, message + "\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.state, "") << "output written for a refused history";
    EXPECT_TRUE(run.fileUnchanged) << "the load changed " << fileName;
}

TEST(GoodHistoryFileTest, IsUsedAndLeftAsItWas)
{
    // A byte-order mark, blanks and tabs around fields, a missing draw, no final newline.
    TemporaryDirectory runtime;
    const HistoryRun run = RunWithHistory(fs::path(TEST_DATA_DIR) / "history" / "crafted_history.csv", runtime.Path());
    EXPECT_EQ(run.outcome, "exit status 0");
    EXPECT_EQ(run.errors.find("crafted_history.csv"), std::string::npos) << run.errors;
    EXPECT_NE(run.state.find("\"DrawCount\":5,"), std::string::npos) << run.state.substr(0, 100);
    EXPECT_TRUE(run.fileUnchanged);
}

std::string TestName(const testing::TestParamInfo<ExpectedMessage>& info)
{
    return NameOfPhrase(info.param.fileName.substr(0, info.param.fileName.rfind('.')));
}

INSTANTIATE_TEST_SUITE_P(Files, BadHistoryFileTest, testing::ValuesIn(ReadExpectedMessages()), TestName);

TEST(BadHistoryTableTest, NamesEveryKeptFileAndNoOther)
{
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(BadHistoryDirectory))
        if (entry.path().extension() == ".csv")
            kept.insert(entry.path().filename());
    std::set<std::string> named;
    for (const auto& [fileName, message] : ReadExpectedMessages()) {
        EXPECT_TRUE(named.insert(fileName).second) << fileName << " twice";
        EXPECT_NE(kept.contains(fileName), MadeByTheTest.contains(fileName)) << fileName;
    }
    for (const std::string& fileName : kept)
        EXPECT_TRUE(named.contains(fileName)) << fileName << " has no expected message";
}

}  // namespace
