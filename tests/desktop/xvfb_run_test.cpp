// The real program on a real X display (Xvfb), driven with real X input (xdotool): the main
// window's "Frequency Analyses" opens the view on screen, its Help item opens the help dialog
// that Escape ends; closing the window closes the view, and closing it again ends the program
// with status 0. At a scale factor of 2 the window keeps its logical size and draws its texts at
// the screen's resolution. A results file dragged onto the main window by the desktop's
// drag-and-drop protocol opens the import dialog, whose Import writes the history; so does a results
// file opened with the program, at its start or in the copy that runs, unless a view is open.

#include "support/child_process.h"
#include "support/wait_until.h"
#include "support/x_display.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

class XvfbRunTest : public XDisplayTest, public testing::WithParamInterface<int> {};

TEST_P(XvfbRunTest, FrequencyAnalysesOpensTheViewAndItsHelpOnScreenAndClosingTheWindowEndsTheProgram)
{
    const int scale = GetParam();
    EnvironmentChanges programEnvironment = programEnvironment_;
    programEnvironment["QT_SCALE_FACTOR"] = std::to_string(scale);
    ChildProcess program({{TALLYHEX_BINARY}, programEnvironment, {}, true});
    ASSERT_TRUE(program.Started());

    ::Window frame = 0;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FindWindow("^Tallyhex Analyzer$")) != 0; })) << program.Output();

    // The window is 640 logical pixels wide; its client area of 440 rows lies under the menu bar.
    XWindowAttributes attributes{};
    int frameX = 0;
    int frameY = 0;
    ASSERT_TRUE(WaitUntilViewable(frame, attributes, frameX, frameY));
    EXPECT_EQ(attributes.width, 640 * scale);
    const int clientTop = attributes.height - 440 * scale;
    ASSERT_GT(clientTop, 0);
    auto clientPixel = [&](int x, int y) { return PixelOf(display_.get(), frame, x * scale, clientTop + y * scale); };
    constexpr unsigned long PanelNavy = 0x000080;
    ASSERT_TRUE(WaitUntil([&] { return clientPixel(175, 120) == PanelNavy; })) << "the board is not shown";

    // "Frequency Analyses" is at (10, 260), 229 by 35.
    const RunResult click = Xdotool({"mousemove", "--sync", std::to_string(frameX + (10 + 114) * scale),
                                     std::to_string(frameY + clientTop + (260 + 17) * scale), "click", "1"});
    ASSERT_EQ(click.status, 0) << click.output;
    EXPECT_TRUE(WaitUntil([&] { return WindowName(display_.get(), frame) == "Frequency Analyzer"; }))
        << WindowName(display_.get(), frame);
    // On screen: the view's red border and its dark green count axis in place of the board.
    constexpr unsigned long Red = 0xff0000;
    constexpr unsigned long DarkGreen = 0x007f00;
    EXPECT_TRUE(WaitUntil([&] {
        return clientPixel(1, 200) == Red && clientPixel(320, 357) == DarkGreen && clientPixel(175, 120) != PanelNavy;
    })) << "the view is not shown";

    if (scale > 1) {
        // The number labels under the bars: drawn at the screen's resolution, so some blocks of
        // scale by scale device pixels mix ink and ground, which a stretched picture never does.
        XImage* labels = XGetImage(display_.get(), frame, 60 * scale, clientTop + 363 * scale, 540 * scale, 26 * scale,
                                   AllPlanes, ZPixmap);
        ASSERT_NE(labels, nullptr);
        int mixedBlocks = 0;
        for (int y = 0; y + scale <= labels->height; y += scale)
            for (int x = 0; x + scale <= labels->width; x += scale) {
                const unsigned long corner = XGetPixel(labels, x, y);
                bool mixed = false;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        mixed = mixed || XGetPixel(labels, x + dx, y + dy) != corner;
                mixedBlocks += mixed;
            }
        XDestroyImage(labels);
        EXPECT_GT(mixedBlocks, 0) << "the texts are stretched";
    }

    // The view's Help popup, at the right end of the menu bar, opens its help dialog; Escape ends it.
    const int menuBarMiddle = clientTop / 2;
    const RunResult help = Xdotool({"mousemove", "--sync", std::to_string(frameX + 620 * scale),
                                    std::to_string(frameY + menuBarMiddle), "click", "1"});
    ASSERT_EQ(help.status, 0) << help.output;
    ASSERT_TRUE(WaitUntil([&] { return PopupShown(display_.get()); })) << "the Help popup does not open";
    const RunResult item = Xdotool({"key", "Down", "Return"});
    ASSERT_EQ(item.status, 0) << item.output;
    ::Window dialog = 0;
    EXPECT_TRUE(WaitUntil([&] { return (dialog = FindWindow("^Frequency Analyses Help$")) != 0; })) << "no help dialog";
    if (dialog) {
        const RunResult escape = Xdotool({"windowfocus", "--sync", std::to_string(dialog), "key", "Escape"});
        EXPECT_EQ(escape.status, 0) << escape.output;
        EXPECT_TRUE(WaitUntil([&] { return FindWindow("^Frequency Analyses Help$") == 0; }))
            << "Escape did not end the dialog";
    }

    // Closing the view takes the steps of its Exit button; closing the main window ends the program.
    RequestClose(display_.get(), frame);
    EXPECT_TRUE(WaitUntil([&] { return WindowName(display_.get(), frame) == "Tallyhex Analyzer"; }))
        << WindowName(display_.get(), frame);
    EXPECT_TRUE(WaitUntil([&] { return clientPixel(175, 120) == PanelNavy; })) << "the board is not shown again";
    RequestClose(display_.get(), frame);
    EXPECT_EQ(program.WaitForExit(TimeLimit), std::optional<int>(0)) << program.Output();
}

// Under a window manager, as a user on a desktop meets the program: the window manager's hints
// and close, the keyboard over the menu bar and the buttons, the focus given back, a double
// click on a board button, the question before a changed entry is dropped, and a second start
// while the window is minimised.
class WindowManagerTest : public XDisplayTest {};

TEST_F(WindowManagerTest, UnderOpenboxTheDesktopPathsBehave)
{
    const std::string xprop = FindProgram("xprop");
    const std::string openbox = FindProgram("openbox");
    if (xprop.empty() || openbox.empty())
        GTEST_SKIP() << "needs xprop (x11-utils) and openbox";
    EnvironmentChanges windowManagerEnvironment = onDisplay_;
    windowManagerEnvironment.insert({"QT_QPA_PLATFORM", ""});
    ChildProcess windowManager({{openbox, "--sm-disable"}, windowManagerEnvironment});
    auto key = [&](std::vector<std::string> keys) {
        keys.insert(keys.begin(), "key");
        ASSERT_EQ(Xdotool(keys).status, 0);
    };

    // The window manager is ready once it names its check window on the root.
    ASSERT_TRUE(WaitUntil([&] {
        return Run(xprop, {"-root", "_NET_SUPPORTING_WM_CHECK"}).output.find("window id") != std::string::npos;
    })) << windowManager.Errors();
    ChildProcess program({{TALLYHEX_BINARY}, programEnvironment_});
    ::Window frame = 0;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FindWindow("^Tallyhex Analyzer$")) != 0; }))
        << program.Outcome() << "\n"
        << program.Errors() << windowManager.Errors();
    ASSERT_EQ(Xdotool({"windowactivate", "--sync", std::to_string(frame)}).status, 0);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_.get(), frame, &attributes);
    const int clientTop = attributes.height - 440;
    auto click = [&](int x, int y, int times) {
        ASSERT_EQ(
            Xdotool({"mousemove", "--window", std::to_string(frame), "--sync", std::to_string(x),
                     std::to_string(clientTop + y), "click", "--repeat", std::to_string(times), "--delay", "60", "1"})
                .status,
            0);
    };
    auto shows = [&](const std::string& caption) {
        return WaitUntil([&] { return WindowName(display_.get(), frame) == caption; });
    };
    // Keys go to the window with the focus, and the window manager's keys act on the window it
    // has made active; it hands both over a moment after a window is mapped, unmapped or
    // clicked: each key waits for them.
    auto focused = [&](::Window window) {
        return WaitUntil([&] {
            ::Window focus = 0;
            int revertTo = 0;
            XGetInputFocus(display_.get(), &focus, &revertTo);
            return window != 0 && focus == window && ActiveWindow(display_.get()) == window;
        });
    };
    auto dialogFocused = [&](const std::string& caption) {
        return WaitUntil([&] { return FindWindow("^" + caption + "$") != 0; })
            && focused(FindWindow("^" + caption + "$"));
    };
    auto dialogGone = [&](const std::string& caption) {
        return WaitUntil([&] { return FindWindow("^" + caption + "$") == 0; }) && focused(frame);
    };
    auto hints = [&] { return MotifHints(Run(xprop, {"-id", std::to_string(frame), "_MOTIF_WM_HINTS"}).output); };
    constexpr unsigned long ResizeFunction = 2, MinimiseFunction = 8, MaximiseFunction = 16;
    constexpr unsigned long ResizeHandles = 4, MinimiseBox = 32, MaximiseBox = 64;

    // Fixed in size, without a maximise box or a sizing border; the main window alone can be minimised.
    std::vector<unsigned long> mainHints = hints();
    ASSERT_EQ(mainHints.size(), 5u);
    EXPECT_EQ(mainHints[1] & (ResizeFunction | MaximiseFunction), 0u);
    EXPECT_EQ(mainHints[2] & (ResizeHandles | MaximiseBox), 0u);
    EXPECT_NE(mainHints[1] & MinimiseFunction, 0u);
    EXPECT_NE(mainHints[2] & MinimiseBox, 0u);
    const std::string sizeHints = Run(xprop, {"-id", std::to_string(frame), "WM_NORMAL_HINTS"}).output;
    EXPECT_NE(sizeHints.find("minimum size: 640 by " + std::to_string(attributes.height)), std::string::npos)
        << sizeHints;
    EXPECT_NE(sizeHints.find("maximum size: 640 by " + std::to_string(attributes.height)), std::string::npos);

    // "Frequency Analyses" opens its view; the window manager's close takes the steps of its Exit
    // button, and the program lives on. The close is asked for as a taskbar asks: openbox's
    // Alt+F4, typed by xdotool, is lost about once in 250 runs on a busy machine before the
    // program is told anything.
    click(10 + 114, 260 + 17, 1);
    ASSERT_TRUE(shows("Frequency Analyzer"));
    const std::vector<unsigned long> viewHints = hints();
    ASSERT_EQ(viewHints.size(), 5u);
    EXPECT_EQ(viewHints[1] & (ResizeFunction | MaximiseFunction | MinimiseFunction), 0u);
    EXPECT_EQ(viewHints[2] & (ResizeHandles | MaximiseBox | MinimiseBox), 0u);
    AskWindowManagerToClose(display_.get(), frame);
    EXPECT_TRUE(shows("Tallyhex Analyzer"));
    EXPECT_TRUE(program.Running());

    // The focus is back on the button that opened the view: Return presses it, Escape leaves.
    key({"Return"});
    EXPECT_TRUE(shows("Frequency Analyzer"));
    // F1 runs the view's one help item; Escape ends the dialog, then leaves the view.
    key({"F1"});
    ASSERT_TRUE(dialogFocused("Frequency Analyses Help"));
    key({"Escape"});
    ASSERT_TRUE(dialogGone("Frequency Analyses Help"));
    key({"Escape"});
    EXPECT_TRUE(shows("Tallyhex Analyzer"));

    // Alt highlights "About"; Right reaches Help; Return opens it and picks its first item.
    key({"alt"});
    key({"Right"});
    key({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return PopupShown(display_.get()); })) << "the Help popup does not open";
    key({"Return"});
    ASSERT_TRUE(dialogFocused("Frequency Analyses Help"));
    key({"Escape"});
    ASSERT_TRUE(dialogGone("Frequency Analyses Help"));

    // A double click on "Random Generator" opens the view and leaves it open, though the second
    // press falls on its Exit button; the help that F1 opens after it shows that the press is done.
    click(319 + 114, 400 + 17, 2);
    EXPECT_TRUE(shows("Random Numbers Generator"));
    key({"F1"});
    ASSERT_TRUE(dialogFocused("Random Number Generator Help"));
    EXPECT_EQ(WindowName(display_.get(), frame), "Random Numbers Generator");
    key({"Escape"});
    ASSERT_TRUE(dialogGone("Random Number Generator Help"));
    key({"Escape"});
    EXPECT_TRUE(shows("Tallyhex Analyzer"));

    // A changed entry in Enter New Data: the view's way out and the window manager's close ask
    // first, in a box of the view's caption; Escape is Cancel, and Tab then Return reach Discard.
    click(339 + 114, 365 + 17, 1);
    ASSERT_TRUE(shows("Enter New or Change Old Data - Select Date"));
    key({"Return"});
    ASSERT_TRUE(shows("Enter New Data"));
    // The last draw holds 15; a press on its cell takes it out.
    click(41 * 2 + 27, 150, 1);
    auto question = [&] {
        ::Window box = 0;
        std::istringstream found(Xdotool({"search", "--onlyvisible", "--name", "^Enter New Data$"}).output);
        for (::Window window = 0; found >> window;)
            box = window != frame ? window : box;
        return box;
    };
    auto asked = [&] { return WaitUntil([&] { return question() != 0; }) && focused(question()); };
    auto answered = [&] { return WaitUntil([&] { return question() == 0; }) && focused(frame); };
    key({"Escape"});
    ASSERT_TRUE(asked()) << "the view's way out does not ask";
    key({"Escape"});
    ASSERT_TRUE(answered());
    EXPECT_EQ(WindowName(display_.get(), frame), "Enter New Data");
    AskWindowManagerToClose(display_.get(), frame);
    ASSERT_TRUE(asked()) << "the window manager's close does not ask";
    key({"Tab", "Return"});
    ASSERT_TRUE(answered());
    EXPECT_TRUE(shows("Enter New or Change Old Data - Select Date"));
    key({"Escape"});
    EXPECT_TRUE(shows("Tallyhex Analyzer"));

    // F10 highlights the first popup, as Alt does: Return opens it rather than pressing the
    // focused button, and Escape closes it, then leaves the menu bar.
    key({"F10"});
    key({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return PopupShown(display_.get()); })) << "F10 does not reach the menu bar";
    EXPECT_EQ(WindowName(display_.get(), frame), "Tallyhex Analyzer");
    key({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !PopupShown(display_.get()); }));
    key({"Escape"});

    // A second start ends at once and brings the minimised window back.
    // The window manager marks the window minimised only after it has unmapped it.
    ASSERT_EQ(Xdotool({"windowminimize", "--sync", std::to_string(frame)}).status, 0);
    auto state = [&] { return Run(xprop, {"-id", std::to_string(frame), "WM_STATE"}).output; };
    ASSERT_TRUE(WaitUntil([&] { return state().find("Iconic") != std::string::npos; })) << state();
    EXPECT_EQ(RunProgram({{TALLYHEX_BINARY}, programEnvironment_}).status, 0);
    EXPECT_TRUE(WaitUntil([&] { return state().find("Normal") != std::string::npos; })) << state();
    EXPECT_TRUE(focused(frame)) << "the window is not activated";

    // Closing the main window ends the program.
    RequestClose(display_.get(), frame);
    EXPECT_EQ(program.WaitForExit(TimeLimit), std::optional<int>(0));
    EXPECT_EQ(program.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, XvfbRunTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

class XvfbDropTest : public XDisplayTest {
protected:
    // The draw after the built-in history's last one.
    const std::string Results = "Draw Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Ball 6;Bonus\n22/02/1997;1;2;3;4;5;6;7\n";

    // Waits for the box or dialog of the caption, gives it the key and waits until it is gone.
    void Answer(const std::string& caption, const std::string& key, ChildProcess& program)
    {
        SCOPED_TRACE(caption + ", " + key);
        ::Window dialog = 0;
        ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindow("^" + caption + "$")) != 0; })) << program.Output();
        const RunResult pressed = Xdotool({"windowfocus", "--sync", std::to_string(dialog), "key", key});
        ASSERT_EQ(pressed.status, 0) << pressed.output;
        EXPECT_TRUE(WaitUntil([&] { return FindWindow("^" + caption + "$") == 0; })) << "it stays open";
    }
};

TEST_F(XvfbDropTest, AResultsFileDroppedOnTheMainWindowIsImportedWhenTheDialogSaysImport)
{
    const std::filesystem::path results = scratch_.Path() / "results.csv";
    std::ofstream(results) << Results;
    const std::filesystem::path dataFile = scratch_.Path() / "data" / "tallyhex" / "history.csv";
    ChildProcess program({{TALLYHEX_BINARY}, programEnvironment_, {}, true});
    ASSERT_TRUE(program.Started());
    XWindowAttributes attributes{};
    int frameX = 0;
    int frameY = 0;
    const ::Window frame = ShownMainWindow(attributes, frameX, frameY);
    ASSERT_NE(frame, ::Window(0)) << program.Output();

    // Dropped on the emblem's panel, the file opens the dialog; a key ends it.
    const auto dropAndPress = [&](const std::string& key) {
        ASSERT_TRUE(DropFile(display_.get(), frame, frameX + 320, frameY + 150, results)) << program.Output();
        Answer("Import Results", key, program);
    };
    // Escape is Cancel and leaves the data file unwritten; Return presses Import, which writes it.
    dropAndPress("Escape");
    EXPECT_FALSE(std::filesystem::exists(dataFile));
    dropAndPress("Return");
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(dataFile); })) << program.Output();
    const std::string history = ReadFile(dataFile);
    EXPECT_TRUE(history.starts_with("date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,30,46\n"));
    EXPECT_TRUE(history.ends_with("\n1997-02-19,15,28,38,39,40,48,29\n1997-02-22,1,2,3,4,5,6,7\n")) << history;

    // The program goes on with the imported history, so the same file again changes nothing and
    // the data file is not replaced.
    struct stat written {};
    ASSERT_EQ(::stat(dataFile.c_str(), &written), 0);
    dropAndPress("Return");
    struct stat after {};
    ASSERT_EQ(::stat(dataFile.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, written.st_ino);
    EXPECT_EQ(ReadFile(dataFile), history);

    RequestClose(display_.get(), frame);
    EXPECT_EQ(program.WaitForExit(TimeLimit), std::optional<int>(0)) << program.Output();
}

TEST_F(XvfbDropTest, AResultsFileOpenedWithTheProgramShowsTheImportDialogAtStartAndInTheRunningCopy)
{
    // In a folder of its own: the running copy is given the file's whole path.
    const std::filesystem::path folder = scratch_.Path() / "downloads";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "results.csv") << Results;
    const std::filesystem::path dataFile = scratch_.Path() / "data" / "tallyhex" / "history.csv";
    ChildProcess program({{TALLYHEX_BINARY, "results.csv"}, programEnvironment_, folder, true});
    ASSERT_TRUE(program.Started());
    Answer("Import Results", "Escape", program);
    XWindowAttributes attributes{};
    int frameX = 0;
    int frameY = 0;
    const ::Window frame = ShownMainWindow(attributes, frameX, frameY);
    ASSERT_NE(frame, ::Window(0)) << program.Output();
    EXPECT_FALSE(std::filesystem::exists(dataFile));

    // A second start with the file hands it to the running copy and ends at once.
    const RunResult second = RunProgram({{TALLYHEX_BINARY, "results.csv"}, programEnvironment_, folder, true});
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output, "");
    Answer("Import Results", "Return", program);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(dataFile); })) << program.Output();
    EXPECT_TRUE(ReadFile(dataFile).ends_with("\n1997-02-19,15,28,38,39,40,48,29\n1997-02-22,1,2,3,4,5,6,7\n"));

    // While a view is open, the running copy says to close it first and imports nothing.
    const std::string history = ReadFile(dataFile);
    ASSERT_EQ(Xdotool({"mousemove", "--sync", std::to_string(frameX + 10 + 114),
                       std::to_string(frameY + attributes.height - 440 + 260 + 17), "click", "1"})
                  .status,
              0);
    ASSERT_TRUE(WaitUntil([&] { return WindowName(display_.get(), frame) == "Frequency Analyzer"; }));
    EXPECT_EQ(RunProgram({{TALLYHEX_BINARY, "results.csv"}, programEnvironment_, folder, true}).status, 0);
    Answer("Tallyhex Analyzer", "Return", program);
    EXPECT_EQ(ReadFile(dataFile), history);
    RequestClose(display_.get(), frame);

    RequestClose(display_.get(), frame);
    EXPECT_EQ(program.WaitForExit(TimeLimit), std::optional<int>(0)) << program.Output();
}

TEST_F(XvfbDropTest, TheFirstStartWithoutAHistorySaysOnceThatTheBuiltInOneIsASample)
{
    const std::filesystem::path mark = scratch_.Path() / "data" / "tallyhex" / "sample-notice-shown";
    std::filesystem::remove(mark);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first start" : "second start");
        ChildProcess program({{TALLYHEX_BINARY}, programEnvironment_, {}, true});
        XWindowAttributes attributes{};
        int frameX = 0;
        int frameY = 0;
        const ::Window frame = ShownMainWindow(attributes, frameX, frameY);
        ASSERT_NE(frame, ::Window(0)) << program.Output();
        if (first) {
            Answer("The Built-in History", "Return", program);
            EXPECT_TRUE(std::filesystem::exists(mark));
        } else {
            // The main window takes a click, which a box in front would keep from it.
            const RunResult click
                = Xdotool({"mousemove", "--sync", std::to_string(frameX + 10 + 114),
                           std::to_string(frameY + attributes.height - 440 + 260 + 17), "click", "1"});
            ASSERT_EQ(click.status, 0) << click.output;
            EXPECT_TRUE(WaitUntil([&] { return WindowName(display_.get(), frame) == "Frequency Analyzer"; }));
            EXPECT_EQ(FindWindow("^The Built-in History$"), ::Window(0));
            RequestClose(display_.get(), frame);
        }
        RequestClose(display_.get(), frame);
        EXPECT_EQ(program.WaitForExit(TimeLimit), std::optional<int>(0)) << program.Output();
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_.Path() / "data" / "tallyhex" / "history.csv"));
}

}  // namespace
