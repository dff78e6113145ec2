// The program as a command: exporting the history in use, the headless run's events and faults.

#include "app/headless_run.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CommandLineTest : public testing::Test {
protected:
    TemporaryDirectory directory;
    fs::path dataHome = directory / "data";
    // Runs the program with its data directory in dataHome; output holds stdout and stderr.
    RunResult Tallyhex(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), TALLYHEX_BINARY);
        return RunProgram({arguments, {{"XDG_DATA_HOME", dataHome.string()}}, {}, true});
    }
};

TEST_F(CommandLineTest, ExportsTheHistoryInUseAndReadsItBack)
{
    const fs::path exported = directory / "history.csv";
    ASSERT_EQ(Tallyhex({"--export-history", exported}).status, 0);
    const std::string text = ReadFile(exported);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1016);
    EXPECT_TRUE(text.starts_with("date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,30,46\n"));

    const fs::path again = directory / "again.csv";
    ASSERT_EQ(Tallyhex({"--history", exported, "--export-history", again}).status, 0);
    EXPECT_EQ(ReadFile(again), text);

    // Without --history, the user's data file is the history in use.
    const std::string shortHistory = "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,1,2,3,4,5,6,7\n";
    fs::create_directories(dataHome / "tallyhex");
    std::ofstream(dataHome / "tallyhex" / "history.csv") << shortHistory;
    ASSERT_EQ(Tallyhex({"--export-history", again}).status, 0);
    EXPECT_EQ(ReadFile(again), shortHistory);
}

TEST_F(CommandLineTest, AFaultyEventFileEndsTheRunWithoutOutputs)
{
    struct Case {
        const char* events;
        const char* message;
    };
    for (const Case& c : {Case{"# open\nbutton 1000\nclick 3\n", ":3: not an event: click 3"},
                          Case{"button 1000\nbutton 1019\n", ":2: the front window has no button 1019"},
                          Case{"menu 999\n", ":1: the front window's menu has no item 999"}}) {
        const fs::path events = directory / "events";
        std::ofstream(events) << c.events;
        const fs::path state = directory / "state.json";
        const RunResult run = Tallyhex({"--play", events, "--state", state});
        EXPECT_EQ(run.status, 2) << c.events;
        EXPECT_NE(run.output.find(events.string() + c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(state)) << c.events;
    }
}

TEST(EventLineTest, IsReadBackAsTheSameEvent)
{
    const PlayEvent events[] = {{PlayEvent::Kind::Button, 1000, {}, 0},
                                {PlayEvent::Kind::Menu, 654, {}, 0},
                                {PlayEvent::Kind::LeftButton, 0, {-5, 12}, 0},
                                {PlayEvent::Kind::RightButton, 0, {639, 440}, 0},
                                {PlayEvent::Kind::DialogClose, 0, {}, 0}};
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
    }
}

TEST_F(CommandLineTest, AnInvalidHistoryFileIsNamedWithItsLine)
{
    const fs::path history = directory / "history.csv";
    std::ofstream(history) << "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,55,46\n";
    const RunResult run = Tallyhex({"--history", history, "--state", directory / "s.json"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(history.string() + ":2: 55 is not a number from 1 to 54"), std::string::npos)
        << run.output;
}

}  // namespace
