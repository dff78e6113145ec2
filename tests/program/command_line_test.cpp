// The program as a command: exporting the history in use, the headless run's events and faults.

#include "app/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the program with its data directory in dataHome.
ProgramRun Tallyhex(const std::string& arguments, const fs::path& dataHome)
{
    ProgramRun run;
    const std::string command
        = "XDG_DATA_HOME=" + dataHome.string() + " " + std::string(TALLYHEX_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class CommandLineTest : public testing::Test {
protected:
    fs::path directory = fs::temp_directory_path() / ("tallyhex-cli-" + std::to_string(::getpid()));
    fs::path dataHome = directory / "data";
    void SetUp() override { fs::create_directories(directory); }
    ProgramRun Tallyhex(const std::string& arguments) { return ::Tallyhex(arguments, dataHome); }
    void TearDown() override { fs::remove_all(directory); }
};

TEST_F(CommandLineTest, ExportsTheHistoryInUseAndReadsItBack)
{
    const fs::path exported = directory / "history.csv";
    ASSERT_EQ(Tallyhex("--export-history " + exported.string()).status, 0);
    const std::string text = Contents(exported);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1016);
    EXPECT_TRUE(text.starts_with("date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,30,46\n"));

    const fs::path again = directory / "again.csv";
    ASSERT_EQ(Tallyhex("--history " + exported.string() + " --export-history " + again.string()).status, 0);
    EXPECT_EQ(Contents(again), text);

    // Without --history, the user's data file is the history in use.
    const std::string shortHistory = "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,1,2,3,4,5,6,7\n";
    fs::create_directories(dataHome / "tallyhex");
    std::ofstream(dataHome / "tallyhex" / "history.csv") << shortHistory;
    ASSERT_EQ(Tallyhex("--export-history " + again.string()).status, 0);
    EXPECT_EQ(Contents(again), shortHistory);
}

TEST_F(CommandLineTest, AFaultyEventFileEndsTheRunWithoutOutputs)
{
    struct Case {
        const char* events;
        const char* message;
    };
    for (const Case& c :
         {Case{"# open\nbutton 1000\nclick 3\n", ":3: not an event: click 3"},
          Case{"button 1000\nbutton 1019\n", ":2: the front window has no button 1019"},
          Case{"menu 999\n", ":1: the front window's menu has no item 999"},
          Case{"key Tab\n", ":1: not an event: key Tab"}, Case{"key Shift+\n", ":1: not an event: key Shift+"},
          Case{"key space\n", ":1: not an event: key space"}}) {
        const fs::path events = directory / "events";
        std::ofstream(events) << c.events;
        const fs::path state = directory / "state.json";
        const ProgramRun run = Tallyhex("--play " + events.string() + " --state " + state.string());
        EXPECT_EQ(run.status, 2) << c.events;
        EXPECT_NE(run.output.find(events.string() + c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(state)) << c.events;
    }
}

TEST_F(CommandLineTest, KeysPickTheTestedNumberOfTheConjunctionAnalyzer)
{
    const fs::path events = directory / "events";
    std::ofstream(events) << "button 1002\nkey Right\nkey Right\nkey Right\nkey Shift+Space\nkey Return\n";
    const fs::path state = directory / "state.json";
    ASSERT_EQ(Tallyhex("--play " + events.string() + " --state " + state.string()).status, 0);
    const std::string json = Contents(state);
    EXPECT_NE(json.find("\"TestedNumber\":3,"), std::string::npos) << json;
    EXPECT_NE(json.find("candidate: number 3\"}"), std::string::npos) << json;
}

TEST(EventLineTest, IsReadBackAsTheSameEvent)
{
    const PlayEvent events[]
        = {{PlayEvent::Kind::Button, 1000, {}, 0},        {PlayEvent::Kind::Menu, 654, {}, 0},
           {PlayEvent::Kind::LeftButton, 0, {-5, 12}, 0}, {PlayEvent::Kind::RightButton, 0, {639, 440}, 0},
           {PlayEvent::Kind::DialogClose, 0, {}, 0},      {PlayEvent::Kind::Key, int(Key::Left), {}, 0},
           {PlayEvent::Kind::Key, int(Key::Menu), {}, 0}, {PlayEvent::Kind::Key, int(Key::Space), {}, 0, true}};
    std::string text;
    for (const PlayEvent& event : events)
        text += EventLine(event) + "\n";
    std::string error;
    const auto read = ParseEvents(text, "events", error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->size(), std::size(events));
    for (std::size_t i = 0; i < read->size(); ++i) {
        EXPECT_EQ((*read)[i].kind, events[i].kind) << EventLine(events[i]);
        EXPECT_EQ((*read)[i].id, events[i].id) << EventLine(events[i]);
        EXPECT_EQ((*read)[i].position, events[i].position) << EventLine(events[i]);
        EXPECT_EQ((*read)[i].shift, events[i].shift) << EventLine(events[i]);
    }
    EXPECT_EQ(EventLine(events[7]), "key Shift+Space");
}

TEST_F(CommandLineTest, AnInvalidHistoryFileIsNamedWithItsLine)
{
    const fs::path history = directory / "history.csv";
    std::ofstream(history) << "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,55,46\n";
    const ProgramRun run = Tallyhex("--history " + history.string() + " --state " + (directory / "s.json").string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(history.string() + ":2: 55 is not a number from 1 to 54"), std::string::npos)
        << run.output;
}

}  // namespace
