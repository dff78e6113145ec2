// The real program under a real Wayland compositor: Weston without a screen (its headless
// backend), which logs every request of its clients. The program gives the compositor its title,
// its application id and a fixed size, draws its window, and says nothing on the terminal.

#include "support/child_process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the compositor's protocol log says a client did with its toplevel of a title.
struct Toplevel {
    bool titled = false;
    std::string applicationId;  // of the last set_app_id request; "" before any
    std::string minimumSize;  // "W, H" of the last request; "" before any
    std::string maximumSize;
    bool drawn = false;  // a buffer was attached to a surface of the client, then committed
};

// The log has a line a request, as
// "[time][proto] client 0x55b1c7771d00 rq xdg_toplevel@15.set_title("Tallyhex Analyzer")".
Toplevel ToplevelTitled(const std::string& log, const std::string& title)
{
    struct Request {
        std::string client;
        std::string object;  // "xdg_toplevel@15"
        std::string call;  // "set_title("Tallyhex Analyzer")"
    };
    std::vector<Request> requests;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t client = line.find("] client ");
        const std::size_t request = line.find(" rq ");
        const std::size_t dot = line.find('.', request);
        if (client == std::string::npos || request == std::string::npos || dot == std::string::npos)
            continue;
        requests.push_back({line.substr(client + 9, request - client - 9), line.substr(request + 4, dot - request - 4),
                            line.substr(dot + 1)});
    }
    Toplevel toplevel;
    const auto named = std::find_if(requests.begin(), requests.end(), [&](const Request& request) {
        return request.object.starts_with("xdg_toplevel@") && request.call == "set_title(\"" + title + "\")";
    });
    if (named == requests.end())
        return toplevel;
    toplevel.titled = true;
    bool attached = false;
    for (const Request& request : requests) {
        if (request.client != named->client)
            continue;
        const auto size = [&](const std::string& call) {
            return request.call.substr(call.size(), request.call.size() - call.size() - 1);
        };
        if (request.object == named->object && request.call.starts_with("set_app_id(\""))
            toplevel.applicationId = request.call.substr(12, request.call.size() - 14);
        else if (request.object == named->object && request.call.starts_with("set_min_size("))
            toplevel.minimumSize = size("set_min_size(");
        else if (request.object == named->object && request.call.starts_with("set_max_size("))
            toplevel.maximumSize = size("set_max_size(");
        else if (request.object.starts_with("wl_surface@") && request.call.starts_with("attach(wl_buffer@"))
            attached = true;
        else if (request.object.starts_with("wl_surface@") && request.call == "commit()")
            toplevel.drawn = toplevel.drawn || attached;
    }
    return toplevel;
}

TEST(WaylandRunTest, UnderWestonTheMainWindowIsTitledFixedInSizeAndDrawnAndTheTerminalStaysQuiet)
{
    const std::string weston = FindProgram("weston");
    if (weston.empty())
        GTEST_SKIP() << "needs weston";
    // Private to the test, and of mode 0700 as Wayland clients want it.
    TemporaryDirectory runtime;
    const std::string socket = "wayland-tallyhex";
    const std::filesystem::path log = runtime / "weston.log";
    const EnvironmentChanges compositorEnvironment{{"XDG_RUNTIME_DIR", runtime.Path().string()},
                                                   {"WAYLAND_DISPLAY", ""},
                                                   {"DISPLAY", ""}};
    ChildProcess compositor({{weston, "--backend=headless-backend.so", "--no-config", "--socket=" + socket,
                              "--idle-time=0", "--logger-scopes=proto", "--log=" + log.string()},
                             compositorEnvironment});
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(runtime / socket); })) << compositor.Outcome() << "\n"
                                                                                      << compositor.Errors();

    EnvironmentChanges programEnvironment = compositorEnvironment;
    programEnvironment["WAYLAND_DISPLAY"] = socket;
    programEnvironment["QT_QPA_PLATFORM"] = "wayland";
    programEnvironment["XDG_DATA_HOME"] = (runtime / "data").string();
    // As after the first start: the box that says the built-in history is a sample was shown.
    std::filesystem::create_directories(runtime / "data" / "tallyhex");
    std::ofstream(runtime / "data" / "tallyhex" / "sample-notice-shown");
    ChildProcess program({{TALLYHEX_BINARY}, programEnvironment});
    Toplevel window;
    ASSERT_TRUE(WaitUntil([&] {
        window = ToplevelTitled(ReadFile(log), "Tallyhex Analyzer");
        return window.titled && !window.minimumSize.empty() && !window.maximumSize.empty() && window.drawn;
    })) << program.Outcome()
        << "\n"
        << program.Errors();
    // The window's width, and its height of the menu bar and the client area of 440 rows.
    EXPECT_TRUE(window.minimumSize.starts_with("640, ")) << window.minimumSize;
    EXPECT_GT(std::stoi(window.minimumSize.substr(window.minimumSize.find(' ') + 1)), 440) << window.minimumSize;
    EXPECT_EQ(window.maximumSize, window.minimumSize);
    // The id that names the desktop entry, so that the desktop finds the entry and its icon.
    EXPECT_EQ(window.applicationId, TALLYHEX_APP_ID);

    // Up until it is asked to end, and silent.
    EXPECT_TRUE(program.Running()) << program.Outcome();
    EXPECT_EQ(program.Errors(), "");
    program.Signal(SIGTERM);
    ASSERT_TRUE(program.WaitForEnd(TimeLimit));
    EXPECT_EQ(program.Outcome(), "killed by signal " + std::to_string(SIGTERM));
}

}  // namespace
