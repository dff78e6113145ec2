// What the program says on the terminal: nothing after a run that succeeds, one line when it
// finds no display, and its help for -h as for --help.

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(TerminalTest, WithoutADisplayOneLineSaysSoAndTheRunEndsWithStatus1)
{
    const std::string line = "tallyhex: no display found; --screenshot, --state or --play run without one\n";
    // Neither X nor Wayland named, and an X display that is not there.
    for (const char* display : {"", ":54321"}) {
        SCOPED_TRACE(std::string("DISPLAY=") + display);
        TemporaryDirectory runtime;
        const RunResult run = RunProgram({.arguments = {TALLYHEX_BINARY},
                                          .environment = {{"DISPLAY", display},
                                                          {"WAYLAND_DISPLAY", ""},
                                                          {"QT_QPA_PLATFORM", ""},
                                                          {"XDG_RUNTIME_DIR", runtime.Path().string()}}});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.errors, line);
        EXPECT_EQ(run.output, "");
    }
}

TEST(TerminalTest, DashHIsHelp)
{
    const RunResult help = RunProgram({.arguments = {TALLYHEX_BINARY, "--help"}});
    const RunResult h = RunProgram({.arguments = {TALLYHEX_BINARY, "-h"}});
    EXPECT_EQ(h.status, 0);
    EXPECT_TRUE(h.output.starts_with("Usage: tallyhex")) << h.output;
    EXPECT_EQ(h.output, help.output);
    EXPECT_EQ(h.errors, "");
}

TEST(TerminalTest, ARunWithoutADisplayThatSucceedsWritesNothingOnStderr)
{
    TemporaryDirectory scratch;
    std::ofstream(scratch / "events.txt") << "button 1000\nmenu 109\ndialog close\nbutton 1013\nbutton 1009\n";
    // Without XDG_RUNTIME_DIR too, of which Qt would warn.
    const RunResult run
        = RunProgram({.arguments = {TALLYHEX_BINARY, "--play", (scratch / "events.txt").string(), "--screenshot",
                                    (scratch / "out.png").string(), "--state", (scratch / "out.json").string()},
                      .environment = {{"XDG_RUNTIME_DIR", ""}}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(std::filesystem::exists(scratch / "out.png"));
}

}  // namespace
