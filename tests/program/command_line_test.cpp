// The program as a command: exporting the history in use, the headless run's events and faults,
// and its options as --help and the manual page show them.

#include "app/headless_run.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CommandLineTest : public testing::Test {
protected:
    TemporaryDirectory directory;
    fs::path dataHome = directory / "data";
    // Runs the program with its data directory in dataHome and the environment changed further;
    // output holds stdout and stderr.
    RunResult Tallyhex(std::vector<std::string> arguments, EnvironmentChanges environment = {})
    {
        arguments.insert(arguments.begin(), TALLYHEX_BINARY);
        environment["XDG_DATA_HOME"] = dataHome.string();
        return RunProgram({arguments, environment, {}, true});
    }
    std::map<std::string, std::string> Files() const { return FilesUnder(directory.Path()); }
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
        std::string events;  // empty: the events file is a directory
        std::string message;
    };
    const std::string longLine = "button " + std::string(100, '7');
    for (const Case& c :
         {Case{"# open\nbutton 1000\nclick 3\n", ":3: not an event: click 3"},
          Case{"button 1000\nbutton 1019\n", ":2: the front window has no button 1019"},
          Case{"menu 999\n", ":1: the front window's menu has no item 999"},
          Case{longLine + "\n", ":1: not an event: " + longLine.substr(0, 80) + "...\n"},
          Case{"lbutton 65636 158\n", ":1: 65636 is not a coordinate from -32768 to 32767"},
          Case{"rbutton 100 -32769\n", ":1: -32769 is not a coordinate from -32768 to 32767"},
          Case{"button 1010\n\n# and on\nbutton 1000\n", ":4: the program has already ended"},
          Case{"key Tab\n", ":1: not an event: key Tab"}, Case{"key Shift+\n", ":1: not an event: key Shift+"},
          Case{"key space\n", ":1: not an event: key space"}, Case{"", ": is a directory"}}) {
        const fs::path events = directory / "events";
        fs::remove_all(events);
        if (c.events.empty())
            fs::create_directory(events);
        else
            std::ofstream(events) << c.events;
        const fs::path state = directory / "state.json";
        const RunResult run = Tallyhex({"--play", events, "--state", state});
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
    ASSERT_EQ(Tallyhex({"--play", events, "--state", state}).status, 0);
    const std::string json = ReadFile(state);
    EXPECT_NE(json.find("\"TestedNumber\":3,"), std::string::npos) << json;
    EXPECT_NE(json.find("\\u000acandidate number 3\\u000a"), std::string::npos) << json;
}

TEST_F(CommandLineTest, EventsAreReadFromAPipeToo)
{
    const fs::path events = directory / "events";
    ASSERT_EQ(mkfifo(events.c_str(), 0600), 0);
    const fs::path state = directory / "state.json";
    // The writer waits for the program to open the pipe.
    std::thread writer([&] { std::ofstream(events) << "button 1001\n"; });
    const RunResult run = Tallyhex({"--play", events, "--state", state});
    // A reader of its own lets the writer through should the program never have opened the pipe.
    const int release = ::open(events.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    ::close(release);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(ReadFile(state).find("\"ViewState\":2,"), std::string::npos);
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

// Before any window exists, and so also without a display: the run ends with status 2 and the
// history file's line and fault, and nothing is written.
TEST_F(CommandLineTest, AnInvalidHistoryFileIsNamedWithItsLineBeforeAnyWindow)
{
    const fs::path history = directory / "history.csv";
    std::ofstream(history) << "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,55,46\n";
    const EnvironmentChanges noDisplay{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}};
    for (const std::vector<std::string>& outputs :
         {std::vector<std::string>{"--state", directory / "s.json"},
          std::vector<std::string>{"--export-history", directory / "out.csv"}, std::vector<std::string>{}}) {
        SCOPED_TRACE(outputs.empty() ? "no output" : outputs[0]);
        const auto before = Files();
        std::vector<std::string> arguments{"--history", history};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        const RunResult run = Tallyhex(arguments, noDisplay);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, history.string() + ":2: 55 is not a number from 1 to 54\n");
        EXPECT_EQ(Files(), before);
    }
}

// A command line that cannot be followed ends the run with status 2 and a message, before it
// reads or writes any file: an option without its value, or an output that is one of the inputs.
TEST_F(CommandLineTest, ABadCommandLineEndsTheRunBeforeAnythingIsWritten)
{
    const std::string history = (directory / "history.csv").string();
    const std::string events = (directory / "events").string();
    const std::string dataFile = (dataHome / "tallyhex" / "history.csv").string();
    fs::create_directories(dataHome / "tallyhex");
    std::ofstream(history) << "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,30,46\n";
    std::ofstream(dataFile) << "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,1,2,3,4,5,6,7\n";
    std::ofstream(events) << "button 1006\n";
    fs::create_hard_link(events, directory / "events.hard");
    fs::create_symlink("history.csv", directory / "history.link");
    const std::string missing = (directory / "missing.csv").string();
    const std::string folder = directory.Path().string();
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"--history", ""}, "tallyhex: --history needs a value, not an empty argument"},
        {{"--state", "", "--play", events}, "tallyhex: --state needs a value, not an empty argument"},
        {{"--export-history", ""}, "tallyhex: --export-history needs a value, not an empty argument"},
        {{"--seed", ""}, "tallyhex: --seed needs a value, not an empty argument"},
        {{"--history", history, "--state", history},
         "tallyhex: --state " + history + " is the same file as --history " + history},
        {{"--history", history, "--screenshot", folder + "/./history.csv"},
         "tallyhex: --screenshot " + folder + "/./history.csv is the same file as --history " + history},
        {{"--history", missing, "--state", missing},
         "tallyhex: --state " + missing + " is the same file as --history " + missing},
        {{"--play", events, "--state", events},
         "tallyhex: --state " + events + " is the same file as --play " + events},
        {{"--play", events, "--screenshot", events + ".hard"},
         "tallyhex: --screenshot " + events + ".hard is the same file as --play " + events},
        {{"--history", folder + "/history.link", "--export-history", history},
         "tallyhex: --export-history " + history + " is the same file as --history " + folder + "/history.link"},
        {{"--export-history", dataFile},
         "tallyhex: --export-history " + dataFile + " is the same file as the history file " + dataFile},
    };
    for (const auto& [arguments, message] : cases) {
        SCOPED_TRACE(message);
        const auto before = Files();
        const RunResult run = Tallyhex(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.output.starts_with(message + "\n")) << run.output;
        EXPECT_EQ(Files(), before);
    }
}

// An option as --help or the manual page shows it: its names with its value, and what it does.
struct ShownOption {
    std::string head;
    std::string text;
};

// Runs of blanks as one.
std::string Squeezed(const std::string& text)
{
    std::istringstream words(text);
    std::string squeezed;
    for (std::string word; words >> word;)
        squeezed += (squeezed.empty() ? "" : " ") + word;
    return squeezed;
}

// The options of --help: "  --history FILE  use ...", the text going on in lines from column 25.
std::vector<ShownOption> OptionsOfHelp(const std::string& help)
{
    std::vector<ShownOption> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  -") || line.starts_with("  RESULTS ")) {
            const std::size_t gap = line.find("  ", 2);
            options.push_back({line.substr(2, gap - 2), gap == std::string::npos ? "" : line.substr(gap)});
        } else if (!options.empty() && line.size() > 25 && line.find_first_not_of(' ') == 25) {
            options.back().text += " " + line;
        }
    }
    for (ShownOption& option : options)
        option.text = Squeezed(option.text);
    return options;
}

// The options of the manual page as roff lays it out in lines that never wrap: in OPTIONS, the
// names at column 7 and the text below them at column 14.
std::vector<ShownOption> OptionsOfManual(const std::string& page)
{
    std::vector<ShownOption> options;
    std::istringstream lines(page);
    std::string line;
    while (std::getline(lines, line) && line != "OPTIONS") {}
    while (std::getline(lines, line) && (line.empty() || line[0] == ' ')) {
        if (line.find_first_not_of(' ') == 7)
            options.push_back({line.substr(7), ""});
        else if (!options.empty() && options.back().text.empty() && line.find_first_not_of(' ') == 14)
            options.back().text = Squeezed(line);
    }
    return options;
}

TEST_F(CommandLineTest, HelpAndTheManualPageShowTheOptionsThatTheProgramTakes)
{
    const RunResult help = Tallyhex({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::vector<ShownOption> helpOptions = OptionsOfHelp(help.output);
    ASSERT_FALSE(helpOptions.empty()) << help.output;
    // Each name, with a value when it takes one, is read as an option: the parser goes on to the
    // next argument and finds that one unknown.
    for (const ShownOption& option : helpOptions) {
        SCOPED_TRACE(option.head);
        EXPECT_FALSE(option.text.empty());
        std::istringstream words(option.head);
        std::vector<std::string> names;
        std::string value;
        for (std::string word; words >> word;) {
            if (word.starts_with("-"))
                names.push_back(word.ends_with(",") ? word.substr(0, word.size() - 1) : word);
            else
                value = "1";
        }
        for (const std::string& name : names) {
            std::vector<std::string> arguments{name};
            if (!value.empty())
                arguments.push_back(value);
            arguments.push_back("--no-such-option");
            const RunResult run = Tallyhex(arguments);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.output.starts_with("tallyhex: unknown option --no-such-option\n")) << run.output;
        }
    }

    const std::string roff = FindProgram("groff");
    if (roff.empty())
        GTEST_SKIP() << "needs groff (groff-base) to lay out the manual page";
    const RunResult manual
        = RunProgram({{roff, "-man", "-Tascii", "-rLL=2000n", "-P-cbou", BUILD_DIR "/tallyhex.1"}, {}, {}, true});
    ASSERT_EQ(manual.status, 0) << manual.output;
    const std::vector<ShownOption> manualOptions = OptionsOfManual(manual.output);
    ASSERT_EQ(manualOptions.size(), helpOptions.size()) << manual.output;
    std::set<std::string> names;
    for (std::size_t i = 0; i < helpOptions.size(); ++i) {
        EXPECT_EQ(manualOptions[i].head, helpOptions[i].head);
        std::istringstream words(helpOptions[i].head);
        for (std::string word; words >> word;)
            names.insert(word.ends_with(",") ? word.substr(0, word.size() - 1) : word);
        // The manual page says it in sentences: a capital first, and a full stop.
        EXPECT_NE(manualOptions[i].text.find(helpOptions[i].text.substr(1)), std::string::npos)
            << manualOptions[i].text << "\n"
            << helpOptions[i].text;
    }
    // Nor does the rest of the page, such as the synopsis, name an option that the program lacks.
    std::istringstream words(manual.output);
    for (std::string word; words >> word;) {
        const std::size_t start = word.find("--");
        if (start == std::string::npos)
            continue;
        const std::size_t end = word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", start + 2);
        const std::string name = word.substr(start, end == std::string::npos ? end : end - start);
        EXPECT_TRUE(names.contains(name)) << name << " in: " << word;
    }
}

}  // namespace
