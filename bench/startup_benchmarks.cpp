// Start-up: each iteration starts the program, through measure_run, as a child process and
// waits for it to end: the wall time from its fork to its end, and its peak resident memory as
// the kernel reports it to wait4.

#include "benchmarks.h"
#include "figures.h"
#include "support/child_process.h"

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

void RegisterStartup(const std::string& name, const std::string& binary, const std::vector<std::string>& options)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [binary, options](benchmark::State& state) {
                                     const TemporaryDirectory directory;
                                     std::vector<std::string> command{binary};
                                     command.insert(command.end(), options.begin(), options.end());
                                     command.push_back((directory / "out.png").string());
                                     double peak = 0;
                                     for (auto _ : state) {
                                         const ChildRun run = RunChild(command);
                                         if (!run.succeeded) {
                                             state.SkipWithError(("failed: " + binary).c_str());
                                             break;
                                         }
                                         state.SetIterationTime(run.seconds);
                                         peak += run.peakMebibytes;
                                     }
                                     state.counters["peak_RSS_MiB"]
                                         = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
                                 })
        ->UseManualTime()
        ->Iterations(4)
        ->Repetitions(10)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterStartupBenchmarks()
{
    const std::string bare = "Start-up/bare_window OUT.png";
    const std::string program = "Start-up/tallyhex --screenshot OUT.png";
    RegisterStartup(bare, BARE_WINDOW_BINARY, {});
    RegisterStartup(program, TALLYHEX_BINARY, {"--screenshot"});
    AddFigure({"Start-up", program, bare, 1.3, ""});
    AddFigure({"Start-up", program, bare, 1.3, "peak_RSS_MiB"});
}
