// Start-up and a long session: each iteration starts the program, through measure_run, as a
// child process and waits for it to end: the wall time from its fork to its end, and its peak
// resident memory as the kernel reports it to wait4.

#include "benchmarks.h"
#include "figures.h"
#include "support/child_process.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ChildRun {
    bool succeeded = false;
    double seconds = 0;
    double peakMebibytes = 0;
};

ChildRun RunChild(const std::vector<std::string>& command)
{
    std::vector<std::string> arguments{MEASURE_RUN_BINARY};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const RunResult result = RunProgram({arguments});
    std::istringstream report(result.output);
    ChildRun run;
    long peakKibibytes = 0;
    const bool reported = bool(report >> run.seconds >> peakKibibytes);
    run.peakMebibytes = double(peakKibibytes) / 1024.0;
    run.succeeded = reported && result.status == 0;
    return run;
}

// A run of the program as a child: its command, and the events it plays first, if any.
struct ChildSession {
    std::string binary{};
    std::vector<std::string> options{};  // OUT.png follows them
    std::string events{};  // empty: none
    int iterations = 4;
    int repetitions = 10;
};

void RegisterChildRun(const std::string& name, const ChildSession& session)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [session](benchmark::State& state) {
                                     const TemporaryDirectory directory;
                                     std::vector<std::string> command{session.binary};
                                     if (!session.events.empty()) {
                                         const std::filesystem::path events = directory / "events";
                                         std::ofstream(events) << session.events;
                                         command.insert(command.end(), {"--play", events.string()});
                                     }
                                     command.insert(command.end(), session.options.begin(), session.options.end());
                                     command.push_back((directory / "out.png").string());
                                     double peak = 0;
                                     for (auto _ : state) {
                                         const ChildRun run = RunChild(command);
                                         if (!run.succeeded) {
                                             state.SkipWithError(("failed: " + session.binary).c_str());
                                             break;
                                         }
                                         state.SetIterationTime(run.seconds);
                                         peak += run.peakMebibytes;
                                     }
                                     state.counters["peak_RSS_MiB"]
                                         = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
                                 })
        ->UseManualTime()
        ->Iterations(session.iterations)
        ->Repetitions(session.repetitions)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

// A long session: each view of the board opened and left by its Exit button, again and again.
std::string ViewCycles(int cycles)
{
    std::string events;
    for (int cycle = 0; cycle < cycles; ++cycle)
        events += "button " + std::to_string(1000 + cycle % 10) + "\nbutton 1013\n";
    return events;
}

}  // namespace

void RegisterStartupBenchmarks()
{
    const std::string bare = "Start-up/bare_window OUT.png";
    const std::string program = "Start-up/tallyhex --screenshot OUT.png";
    RegisterChildRun(bare, {.binary = BARE_WINDOW_BINARY});
    RegisterChildRun(program, {.binary = TALLYHEX_BINARY, .options = {"--screenshot"}});
    AddFigure({"Start-up", program, bare, 1.3, ""});
    AddFigure({"Start-up", program, bare, 1.3, "peak_RSS_MiB"});
    // Its memory only: what a long session of views opened and left holds beyond the start.
    constexpr int Cycles = 2500;
    const std::string session
        = "Long session/tallyhex --play " + std::to_string(2 * Cycles) + " events --screenshot OUT.png";
    RegisterChildRun(session,
                     {.binary = TALLYHEX_BINARY,
                      .options = {"--screenshot"},
                      .events = ViewCycles(Cycles),
                      .iterations = 1,
                      .repetitions = 3});
    AddFigure({"Memory", session, program, 1.1, "peak_RSS_MiB"});
}
