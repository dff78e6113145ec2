// The real program on a real X display (Xvfb), driven with real X input (xdotool): the main
// window's "Frequency Analyses" opens the view on screen, its Help item opens the help dialog
// that Escape ends; closing the window closes the view, and closing it again ends the program
// with status 0. At a scale factor of 2 the window keeps its
// logical size and draws its texts at the screen's resolution.

#include "support/child_process.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <memory>
#include <poll.h>
#include <sstream>

namespace {

using namespace std::chrono_literals;

constexpr auto TimeLimit = 20s;

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + TimeLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The display number that a starting X server writes to the descriptor, or "" after the time limit.
std::string ReadDisplayNumber(int descriptor)
{
    std::string number;
    pollfd wait{descriptor, POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, int(std::chrono::milliseconds(TimeLimit).count())) > 0 && ::read(descriptor, &c, 1) == 1) {
        if (c == '\n')
            return number;
        number += c;
    }
    return {};
}

// Starts an X server of the test's own, which picks a free display and names it on a pipe;
// the display's name, or "" when it did not start.
std::string StartXServer(const std::string& xvfb, const std::string& screen, std::unique_ptr<ChildProcess>& server)
{
    int displayPipe[2];
    if (::pipe2(displayPipe, O_CLOEXEC) != 0)
        return {};
    ::fcntl(displayPipe[1], F_SETFD, 0);
    server = std::make_unique<ChildProcess>(
        Launch{{xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", screen, "-nolisten", "tcp"}});
    ::close(displayPipe[1]);
    const std::string displayNumber = ReadDisplayNumber(displayPipe[0]);
    ::close(displayPipe[0]);
    return server->Started() && !displayNumber.empty() ? ":" + displayNumber : std::string();
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The colour of a pixel of a window, as 0xRRGGBB.
unsigned long PixelOf(Display* display, ::Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

std::string WindowName(Display* display, ::Window window)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return {};
    std::string text = name;
    XFree(name);
    return text;
}

// Whether a popup (a menu) is open: a window shown over the others without a window manager.
bool PopupShown(Display* display)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool shown = false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes{};
        shown = XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect
            && attributes.map_state == IsViewable;
    }
    XFree(children);
    return shown;
}

// What a window manager sends when the user closes a window.
void RequestClose(Display* display, ::Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

class XvfbRunTest : public testing::TestWithParam<int> {};

TEST_P(XvfbRunTest, FrequencyAnalysesOpensTheViewAndItsHelpOnScreenAndClosingTheWindowEndsTheProgram)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string xdotool = FindProgram("xdotool");
    if (xvfb.empty() || xdotool.empty())
        GTEST_SKIP() << "needs Xvfb (xvfb) and xdotool";
    const int scale = GetParam();
    TemporaryDirectory scratch;

    std::unique_ptr<ChildProcess> server;
    const std::string displayName = StartXServer(xvfb, "1600x1200x24", server);
    ASSERT_FALSE(displayName.empty()) << server->Errors();
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName.c_str()));
    ASSERT_NE(display, nullptr);

    const EnvironmentChanges onDisplay{{"DISPLAY", displayName}, {"WAYLAND_DISPLAY", ""}};
    EnvironmentChanges programEnvironment = onDisplay;
    programEnvironment.insert({{"QT_QPA_PLATFORM", "xcb"},
                               {"QT_SCALE_FACTOR", std::to_string(scale)},
                               {"XDG_RUNTIME_DIR", scratch.Path().string()}});
    ChildProcess program({{TALLYHEX_BINARY}, programEnvironment, {}, true});
    ASSERT_TRUE(program.Started());
    auto xdotoolRun = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), xdotool);
        return RunProgram({arguments, onDisplay, {}, true});
    };

    ::Window frame = 0;
    ASSERT_TRUE(WaitUntil([&] {
        const RunResult found = xdotoolRun({"search", "--onlyvisible", "--name", "^Tallyhex Analyzer$"});
        frame = std::strtoul(found.output.c_str(), nullptr, 10);
        return found.status == 0 && frame != 0;
    })) << program.Output();

    // The window is 640 logical pixels wide; its client area of 440 rows lies under the menu bar.
    XWindowAttributes attributes{};
    ASSERT_TRUE(WaitUntil([&] {
        XGetWindowAttributes(display.get(), frame, &attributes);
        return attributes.map_state == IsViewable;
    }));
    EXPECT_EQ(attributes.width, 640 * scale);
    const int clientTop = attributes.height - 440 * scale;
    ASSERT_GT(clientTop, 0);
    int frameX = 0;
    int frameY = 0;
    ::Window child = 0;
    XTranslateCoordinates(display.get(), frame, DefaultRootWindow(display.get()), 0, 0, &frameX, &frameY, &child);
    auto clientPixel = [&](int x, int y) { return PixelOf(display.get(), frame, x * scale, clientTop + y * scale); };
    constexpr unsigned long PanelNavy = 0x000080;
    ASSERT_TRUE(WaitUntil([&] { return clientPixel(175, 120) == PanelNavy; })) << "the board is not shown";

    // "Frequency Analyses" is at (10, 260), 229 by 35.
    const RunResult click = xdotoolRun({"mousemove", "--sync", std::to_string(frameX + (10 + 114) * scale),
                                        std::to_string(frameY + clientTop + (260 + 17) * scale), "click", "1"});
    ASSERT_EQ(click.status, 0) << click.output;
    EXPECT_TRUE(WaitUntil([&] { return WindowName(display.get(), frame) == "Frequency Analyzer"; }))
        << WindowName(display.get(), frame);
    // On screen: the view's red border and its dark green count axis in place of the board.
    constexpr unsigned long Red = 0xff0000;
    constexpr unsigned long DarkGreen = 0x007f00;
    EXPECT_TRUE(WaitUntil([&] {
        return clientPixel(1, 200) == Red && clientPixel(320, 357) == DarkGreen && clientPixel(175, 120) != PanelNavy;
    })) << "the view is not shown";

    if (scale > 1) {
        // The number labels under the bars: drawn at the screen's resolution, so some blocks of
        // scale by scale device pixels mix ink and ground, which a stretched picture never does.
        XImage* labels = XGetImage(display.get(), frame, 60 * scale, clientTop + 363 * scale, 540 * scale, 26 * scale,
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
    const RunResult help = xdotoolRun({"mousemove", "--sync", std::to_string(frameX + 620 * scale),
                                       std::to_string(frameY + menuBarMiddle), "click", "1"});
    ASSERT_EQ(help.status, 0) << help.output;
    ASSERT_TRUE(WaitUntil([&] { return PopupShown(display.get()); })) << "the Help popup does not open";
    const RunResult item = xdotoolRun({"key", "Down", "Return"});
    ASSERT_EQ(item.status, 0) << item.output;
    auto findDialog = [&] {
        return xdotoolRun({"search", "--onlyvisible", "--name", "^Frequency Analyses Help$"}).output;
    };
    std::string dialog;
    EXPECT_TRUE(WaitUntil([&] { return !(dialog = findDialog()).empty(); })) << "no help dialog";
    if (!dialog.empty()) {
        const RunResult escape
            = xdotoolRun({"windowfocus", "--sync", dialog.substr(0, dialog.find('\n')), "key", "Escape"});
        EXPECT_EQ(escape.status, 0) << escape.output;
        EXPECT_TRUE(WaitUntil([&] { return findDialog().empty(); })) << "Escape did not end the dialog";
    }

    // Closing the view takes the steps of its Exit button; closing the main window ends the program.
    RequestClose(display.get(), frame);
    EXPECT_TRUE(WaitUntil([&] { return WindowName(display.get(), frame) == "Tallyhex Analyzer"; }))
        << WindowName(display.get(), frame);
    EXPECT_TRUE(WaitUntil([&] { return clientPixel(175, 120) == PanelNavy; })) << "the board is not shown again";
    RequestClose(display.get(), frame);
    EXPECT_EQ(program.WaitForExit(TimeLimit), std::optional<int>(0)) << program.Output();
}

// The numbers of a window's _MOTIF_WM_HINTS as xprop prints them: flags, functions,
// decorations, ...; empty when it has none.
std::vector<unsigned long> MotifHints(const std::string& xpropOutput)
{
    std::vector<unsigned long> numbers;
    const std::size_t equals = xpropOutput.find('=');
    if (equals == std::string::npos)
        return numbers;
    std::istringstream words(xpropOutput.substr(equals + 1));
    for (std::string word; std::getline(words, word, ',');)
        numbers.push_back(std::strtoul(word.c_str(), nullptr, 16));
    return numbers;
}

// Under a window manager, as a user on a desktop meets the program: the window manager's hints
// and close, the keyboard over the menu bar and the buttons, the focus given back, a double
// click on a board button, and a second start while the window is minimised.
TEST(WindowManagerTest, UnderOpenboxTheDesktopPathsBehave)
{
    const std::string xvfb = FindProgram("Xvfb");
    const std::string xdotool = FindProgram("xdotool");
    const std::string xprop = FindProgram("xprop");
    const std::string openbox = FindProgram("openbox");
    if (xvfb.empty() || xdotool.empty() || xprop.empty() || openbox.empty())
        GTEST_SKIP() << "needs Xvfb (xvfb), xdotool, xprop (x11-utils) and openbox";
    TemporaryDirectory scratch;
    std::unique_ptr<ChildProcess> server;
    const std::string displayName = StartXServer(xvfb, "1024x768x24", server);
    ASSERT_FALSE(displayName.empty()) << server->Errors();
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName.c_str()));
    ASSERT_NE(display, nullptr);
    const EnvironmentChanges onDisplay{{"DISPLAY", displayName}, {"WAYLAND_DISPLAY", ""}};
    ChildProcess windowManager({{openbox}, onDisplay});
    EnvironmentChanges programEnvironment = onDisplay;
    programEnvironment.insert({{"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", scratch.Path().string()}});
    auto run = [&](const std::string& program, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), program);
        return RunProgram({arguments, onDisplay, {}, true});
    };
    auto key = [&](std::vector<std::string> keys) {
        keys.insert(keys.begin(), "key");
        ASSERT_EQ(run(xdotool, keys).status, 0);
    };

    ChildProcess program({{TALLYHEX_BINARY}, programEnvironment});
    ::Window frame = 0;
    ASSERT_TRUE(WaitUntil([&] {
        const RunResult found = run(xdotool, {"search", "--onlyvisible", "--name", "^Tallyhex Analyzer$"});
        frame = std::strtoul(found.output.c_str(), nullptr, 10);
        return found.status == 0 && frame != 0;
    })) << program.Errors();
    ASSERT_EQ(run(xdotool, {"windowactivate", "--sync", std::to_string(frame)}).status, 0);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display.get(), frame, &attributes);
    const int clientTop = attributes.height - 440;
    auto click = [&](int x, int y, int times) {
        ASSERT_EQ(run(xdotool,
                      {"mousemove", "--window", std::to_string(frame), "--sync", std::to_string(x),
                       std::to_string(clientTop + y), "click", "--repeat", std::to_string(times), "--delay", "60", "1"})
                      .status,
                  0);
    };
    auto shows = [&](const std::string& caption) {
        return WaitUntil([&] { return WindowName(display.get(), frame) == caption; });
    };
    auto dialogShown = [&](const std::string& caption) {
        return !run(xdotool, {"search", "--onlyvisible", "--name", "^" + caption + "$"}).output.empty();
    };
    auto hints = [&] { return MotifHints(run(xprop, {"-id", std::to_string(frame), "_MOTIF_WM_HINTS"}).output); };
    constexpr unsigned long ResizeFunction = 2, MinimiseFunction = 8, MaximiseFunction = 16;
    constexpr unsigned long ResizeHandles = 4, MinimiseBox = 32, MaximiseBox = 64;

    // Fixed in size, without a maximise box or a sizing border; the main window alone can be minimised.
    std::vector<unsigned long> mainHints = hints();
    ASSERT_EQ(mainHints.size(), 5u);
    EXPECT_EQ(mainHints[1] & (ResizeFunction | MaximiseFunction), 0u);
    EXPECT_EQ(mainHints[2] & (ResizeHandles | MaximiseBox), 0u);
    EXPECT_NE(mainHints[1] & MinimiseFunction, 0u);
    EXPECT_NE(mainHints[2] & MinimiseBox, 0u);
    const std::string sizeHints = run(xprop, {"-id", std::to_string(frame), "WM_NORMAL_HINTS"}).output;
    EXPECT_NE(sizeHints.find("minimum size: 640 by " + std::to_string(attributes.height)), std::string::npos)
        << sizeHints;
    EXPECT_NE(sizeHints.find("maximum size: 640 by " + std::to_string(attributes.height)), std::string::npos);

    // "Frequency Analyses" opens its view; the window manager's close (Alt+F4) takes the steps of
    // its Exit button, and the program lives on.
    click(10 + 114, 260 + 17, 1);
    ASSERT_TRUE(shows("Frequency Analyzer"));
    const std::vector<unsigned long> viewHints = hints();
    ASSERT_EQ(viewHints.size(), 5u);
    EXPECT_EQ(viewHints[1] & (ResizeFunction | MaximiseFunction | MinimiseFunction), 0u);
    EXPECT_EQ(viewHints[2] & (ResizeHandles | MaximiseBox | MinimiseBox), 0u);
    key({"alt+F4"});
    EXPECT_TRUE(shows("Tallyhex Analyzer"));
    EXPECT_TRUE(program.Running());

    // The focus is back on the button that opened the view: Return presses it, Escape leaves.
    key({"Return"});
    EXPECT_TRUE(shows("Frequency Analyzer"));
    // F1 runs the view's one help item; Escape ends the dialog, then leaves the view.
    key({"F1"});
    EXPECT_TRUE(WaitUntil([&] { return dialogShown("Frequency Analyses Help"); }));
    key({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !dialogShown("Frequency Analyses Help"); }));
    key({"Escape"});
    EXPECT_TRUE(shows("Tallyhex Analyzer"));

    // Alt highlights "About"; Right reaches Help; Return opens it and picks its first item.
    key({"alt"});
    key({"Right"});
    key({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return PopupShown(display.get()); })) << "the Help popup does not open";
    key({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return dialogShown("Frequency Analyses Help"); }));
    key({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !dialogShown("Frequency Analyses Help"); }));

    // A double click on "Random Generator" opens the view and leaves it open, though the second
    // press falls on its Exit button; the help that F1 opens after it shows that the press is done.
    click(319 + 114, 400 + 17, 2);
    EXPECT_TRUE(shows("Random Numbers Generator"));
    key({"F1"});
    EXPECT_TRUE(WaitUntil([&] { return dialogShown("Random Number Generator Help"); }));
    EXPECT_EQ(WindowName(display.get(), frame), "Random Numbers Generator");
    key({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !dialogShown("Random Number Generator Help"); }));
    key({"Escape"});
    EXPECT_TRUE(shows("Tallyhex Analyzer"));

    // A second start ends at once and brings the minimised window back.
    ASSERT_EQ(run(xdotool, {"windowminimize", "--sync", std::to_string(frame)}).status, 0);
    auto state = [&] { return run(xprop, {"-id", std::to_string(frame), "WM_STATE"}).output; };
    ASSERT_NE(state().find("Iconic"), std::string::npos) << state();
    EXPECT_EQ(RunProgram({{TALLYHEX_BINARY}, programEnvironment}).status, 0);
    EXPECT_TRUE(WaitUntil([&] { return state().find("Normal") != std::string::npos; })) << state();

    // Closing the main window ends the program.
    RequestClose(display.get(), frame);
    EXPECT_EQ(program.WaitForExit(TimeLimit), std::optional<int>(0));
    EXPECT_EQ(program.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(ScaleFactors, XvfbRunTest, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

}  // namespace
