#pragma once

// An X server of a test's own (Xvfb) and what the tests ask of it through Xlib: pixels, window
// names and classes, popups, the active window, the messages a window manager or a taskbar
// sends, a file dropped by the desktop's drag-and-drop protocol, the window manager's hints; and
// a fixture that runs programs on such a display. Only the desktop tests, which link Xlib, use it.

#include "support/child_process.h"
#include "support/temporary_directory.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The display number that a starting X server writes to the descriptor, or "" after the time limit.
inline std::string ReadDisplayNumber(int descriptor)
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

// An X server of the test's own, on a free display that it picks and names on a pipe.
struct VirtualDisplay {
    std::unique_ptr<ChildProcess> server;
    std::string name;  // ":N"; empty when the server did not start within the time limit
};

inline VirtualDisplay StartVirtualDisplay(const std::string& xvfb)
{
    VirtualDisplay display;
    int displayPipe[2];
    if (::pipe2(displayPipe, O_CLOEXEC) != 0)
        return display;
    ::fcntl(displayPipe[1], F_SETFD, 0);
    display.server = std::make_unique<ChildProcess>(Launch{
        {xvfb, "-displayfd", std::to_string(displayPipe[1]), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}});
    ::close(displayPipe[1]);
    const std::string number = ReadDisplayNumber(displayPipe[0]);
    ::close(displayPipe[0]);
    if (display.server->Started() && !number.empty())
        display.name = ":" + number;
    return display;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The colour of a pixel of a window, as 0xRRGGBB.
inline unsigned long PixelOf(Display* display, ::Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return pixel;
}

inline std::string WindowName(Display* display, ::Window window)
{
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return {};
    std::string text = name;
    XFree(name);
    return text;
}

// Whether the program's window class names the window.
inline bool OfTheProgram(Display* display, ::Window window)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool program = hint.res_class && std::string(hint.res_class) == TALLYHEX_APP_ID;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return program;
}

// Whether a popup (a menu) of the program is open: a window of its own, shown over the others
// without a window manager.
inline bool PopupShown(Display* display)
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
            && attributes.map_state == IsViewable && OfTheProgram(display, children[i]);
    }
    XFree(children);
    return shown;
}

// The window that the window manager says is active, or 0.
inline ::Window ActiveWindow(Display* display)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &count, &remaining, &data)
            != Success
        || !data)
        return 0;
    const ::Window active = count == 1 ? *reinterpret_cast<::Window*>(data) : 0;
    XFree(data);
    return active;
}

// An X client message about the window, sent to the receiver.
inline void SendClientMessage(Display* display, ::Window receiver, ::Window window, const char* type,
                              const std::array<long, 5>& data, long eventMask = NoEventMask)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    XSendEvent(display, receiver, False, eventMask, &event);
    XFlush(display);
}

// What a window manager sends when the user closes a window.
inline void RequestClose(Display* display, ::Window window)
{
    SendClientMessage(display, window, window, "WM_PROTOCOLS",
                      {long(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime, 0, 0, 0});
}

// What a taskbar sends when the user closes a window from it: the window manager closes the
// window as its close box or its Alt+F4 would.
inline void AskWindowManagerToClose(Display* display, ::Window window)
{
    constexpr long FromATaskbar = 2;
    SendClientMessage(display, DefaultRootWindow(display), window, "_NET_CLOSE_WINDOW",
                      {CurrentTime, FromATaskbar, 0, 0, 0}, SubstructureRedirectMask | SubstructureNotifyMask);
}

// Drags a file from a window of the test's own onto the target window at (rootX, rootY), as a
// file manager does, by the XDND protocol: enter, position, and once the target accepts, the
// drop, handing over the file's URI when the target asks for it. True when the target accepted
// the drop and said it is finished.
inline bool DropFile(Display* display, ::Window target, int rootX, int rootY, const std::filesystem::path& file)
{
    const auto atom = [&](const char* name) { return XInternAtom(display, name, False); };
    const Atom selection = atom("XdndSelection");
    const Atom uriList = atom("text/uri-list");
    const ::Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, source, CurrentTime);

    long version = 0;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* aware = nullptr;
    if (XGetWindowProperty(display, target, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format, &count, &remaining,
                           &aware)
            == Success
        && aware) {
        version = count == 1 ? std::min(5l, long(*reinterpret_cast<Atom*>(aware))) : 0;
        XFree(aware);
    }
    if (version < 3) {
        XDestroyWindow(display, source);
        return false;
    }
    const auto send = [&](const char* message, const std::array<long, 5>& data) {
        SendClientMessage(display, target, target, message, data);
    };
    send("XdndEnter", {long(source), version << 24, long(uriList), 0, 0});
    send("XdndPosition", {long(source), 0, (long(rootX) << 16) | rootY, CurrentTime, long(atom("XdndActionCopy"))});

    const std::string uri = "file://" + file.string() + "\r\n";
    bool accepted = false;
    bool dropped = false;
    const auto end = std::chrono::steady_clock::now() + TimeLimit;
    while (std::chrono::steady_clock::now() < end) {
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = None;
            if (request.target == uriList) {
                XChangeProperty(display, request.requestor, request.property, uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(uri.data()), int(uri.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndStatus") && !dropped) {
            accepted = event.xclient.data.l[1] & 1;
            if (!accepted)
                break;
            send("XdndDrop", {long(source), 0, CurrentTime, 0, 0});
            dropped = true;
        } else if (event.type == ClientMessage && event.xclient.message_type == atom("XdndFinished")) {
            XDestroyWindow(display, source);
            return dropped && (event.xclient.data.l[1] & 1);
        }
    }
    if (!dropped)
        send("XdndLeave", {long(source), 0, 0, 0, 0});
    XDestroyWindow(display, source);
    return false;
}

// A test on an X server of its own: the server, the test's connection to it, and the
// environments that send programs to it. Skipped where Xvfb or xdotool is missing.
class XDisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        xvfb_ = FindProgram("Xvfb");
        xdotool_ = FindProgram("xdotool");
        if (xvfb_.empty() || xdotool_.empty())
            GTEST_SKIP() << "needs Xvfb (xvfb) and xdotool";
        server_ = StartVirtualDisplay(xvfb_);
        ASSERT_FALSE(server_.name.empty()) << (server_.server ? server_.server->Errors() : "");
        display_.reset(XOpenDisplay(server_.name.c_str()));
        ASSERT_NE(display_, nullptr);
        onDisplay_ = {{"DISPLAY", server_.name}, {"WAYLAND_DISPLAY", ""}};
        programEnvironment_ = onDisplay_;
        // A data folder of its own, so that no run reads or writes the user's history.
        programEnvironment_.insert({{"QT_QPA_PLATFORM", "xcb"},
                                    {"XDG_RUNTIME_DIR", scratch_.Path().string()},
                                    {"XDG_DATA_HOME", (scratch_.Path() / "data").string()}});
        // As after the first start: the box that says the built-in history is a sample was shown.
        std::filesystem::create_directories(scratch_.Path() / "data" / "tallyhex");
        std::ofstream(scratch_.Path() / "data" / "tallyhex" / "sample-notice-shown");
    }

    // A program run to its end on the display, its errors with its output.
    RunResult Run(const std::string& program, std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), program);
        return RunProgram({arguments, onDisplay_, {}, true});
    }
    RunResult Xdotool(std::vector<std::string> arguments) const { return Run(xdotool_, std::move(arguments)); }

    // The shown window whose name matches the pattern, or 0.
    ::Window FindWindow(const std::string& namePattern) const
    {
        const RunResult found = Xdotool({"search", "--onlyvisible", "--name", namePattern});
        return found.status == 0 ? ::Window(std::strtoul(found.output.c_str(), nullptr, 10)) : ::Window(0);
    }

    // The program's main window once it is shown, with its attributes and where it stands on the
    // screen; 0 when it is not shown within the time limit.
    ::Window ShownMainWindow(XWindowAttributes& attributes, int& rootX, int& rootY) const
    {
        ::Window frame = 0;
        if (!WaitUntil([&] { return (frame = FindWindow("^Tallyhex Analyzer$")) != 0; })
            || !WaitUntilViewable(frame, attributes, rootX, rootY))
            return 0;
        return frame;
    }

    // Waits until the window is shown, then gives its attributes and where it stands on the
    // screen; false when it is not shown within the time limit.
    bool WaitUntilViewable(::Window window, XWindowAttributes& attributes, int& rootX, int& rootY) const
    {
        if (!WaitUntil([&] {
                return XGetWindowAttributes(display_.get(), window, &attributes) && attributes.map_state == IsViewable;
            }))
            return false;
        ::Window child = 0;
        XTranslateCoordinates(display_.get(), window, DefaultRootWindow(display_.get()), 0, 0, &rootX, &rootY, &child);
        return true;
    }

    std::string xvfb_;
    std::string xdotool_;
    TemporaryDirectory scratch_;
    VirtualDisplay server_;
    std::unique_ptr<Display, DisplayCloser> display_;
    EnvironmentChanges onDisplay_;
    EnvironmentChanges programEnvironment_;
};

// The numbers of a window's _MOTIF_WM_HINTS as xprop prints them: flags, functions,
// decorations, ...; empty when it has none.
inline std::vector<unsigned long> MotifHints(const std::string& xpropOutput)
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
