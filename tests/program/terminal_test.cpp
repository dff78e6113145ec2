// What the program says on the terminal: nothing after a run that succeeds, one line when it
// finds no display, and its help for -h as for --help.

#include "support/program_process.h"

#include <fstream>

namespace {

struct Ended {
    std::string outcome;
    std::string output;
    std::string errors;
};

Ended RunToTheEnd(const ProgramLaunch& launch)
{
    ProgramProcess process(launch);
    if (!process.WaitForEnd())
        return {"still running", process.Output(), process.Errors()};
    return {process.Outcome(), process.Output(), process.Errors()};
}

TEST(TerminalTest, WithoutADisplayOneLineSaysSoAndTheRunEndsWithStatus1)
{
    const std::string line = "tallyhex: no display found; --screenshot, --state or --play run without one\n";
    // Neither X nor Wayland named, and an X display that is not there.
    for (const char* display : {"", ":54321"}) {
        SCOPED_TRACE(std::string("DISPLAY=") + display);
        const Ended run
            = RunToTheEnd({.environment = {std::string("DISPLAY=") + display, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}});
        EXPECT_EQ(run.outcome, "exit status 1");
        EXPECT_EQ(run.errors, line);
        EXPECT_EQ(run.output, "");
    }
}

TEST(TerminalTest, DashHIsHelp)
{
    const Ended help = RunToTheEnd({.arguments = {"--help"}});
    const Ended h = RunToTheEnd({.arguments = {"-h"}});
    EXPECT_EQ(h.outcome, "exit status 0");
    EXPECT_TRUE(h.output.starts_with("Usage: tallyhex")) << h.output;
    EXPECT_EQ(h.output, help.output);
    EXPECT_EQ(h.errors, "");
}

TEST(TerminalTest, ARunWithoutADisplayThatSucceedsWritesNothingOnStderr)
{
    TemporaryDirectory scratch;
    std::ofstream(scratch / "events.txt") << "button 1000\nmenu 109\ndialog close\nbutton 1013\nbutton 1009\n";
    // Without XDG_RUNTIME_DIR too, of which Qt would warn.
    const Ended run
        = RunToTheEnd({.arguments = {"--play", (scratch / "events.txt").string(), "--screenshot",
                                     (scratch / "out.png").string(), "--state", (scratch / "out.json").string()},
                       .environment = {"XDG_RUNTIME_DIR="}});
    EXPECT_EQ(run.outcome, "exit status 0");
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(std::filesystem::exists(scratch / "out.png"));
}

}  // namespace
