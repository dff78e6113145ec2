// Start-up and a long session: each iteration starts the program, through measure_run, as a
// child process and waits for it to end: the wall time from its fork to its end, and its peak
// resident memory as the kernel reports it to wait4.

#include "benchmarks.h"
#include "figures.h"
#include "history/draw_calendar.h"
#include "history/draw_history.h"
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
    // Not empty: written to a file that the run imports with --dry-run, in place of OUT.png.
    std::string results{};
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
                                     if (session.results.empty()) {
                                         command.push_back((directory / "out.png").string());
                                     } else {
                                         const std::filesystem::path results = directory / "results.csv";
                                         std::ofstream(results) << session.results;
                                         command.insert(command.end(),
                                                        {"--history", (directory / "history.csv").string(), "--dry-run",
                                                         "--import", results.string()});
                                     }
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

// The largest results file accepted: 100000 lines of a lottery's download, each draw of the
// calendar in turn with its sequence number (the extra draws of a date after the first round).
std::string LargestResultsFile()
{
    constexpr int Lines = 100'000 - 1;
    std::string text = "PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,"
                       "NUMBER DRAWN 4,NUMBER DRAWN 5,NUMBER DRAWN 6,BONUS NUMBER\n";
    for (int line = 0; line < Lines; ++line) {
        const int drawIndex = line % MaxDrawCount;
        text += "649," + std::to_string(drawIndex + 1) + "," + std::to_string(line / MaxDrawCount) + ","
            + Calendar::IsoDate(drawIndex);
        for (int position = 0; position < 7; ++position)
            text += "," + std::to_string((drawIndex * 7 + position * 11 + line) % 54 + 1);
        text += "\n";
    }
    return text;
}

}  // namespace

void RegisterImportBenchmarks()
{
    const std::string name = "Import/tallyhex --import 100000 lines --dry-run";
    RegisterChildRun(name,
                     {.binary = TALLYHEX_BINARY, .results = LargestResultsFile(), .iterations = 2, .repetitions = 3});
    AddFigure({"Import", name, "", 0, "", 0.5});
    AddFigure({"Import", name, "", 0, "peak_RSS_MiB", 150});
}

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
