// Start-up: each iteration starts the program, through measure_run, as a child process and
// waits for it to end: the wall time from its fork to its end, and its peak resident memory as
// the kernel reports it to wait4.

#include "benchmarks.h"
#include "figures.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct ChildRun {
    bool succeeded = false;
    double seconds = 0;
    double peakMebibytes = 0;
};

ChildRun RunChild(const std::vector<std::string>& command)
{
    std::vector<char*> argv{const_cast<char*>(MEASURE_RUN_BINARY)};
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    ChildRun run;
    int pipe[2];
    if (::pipe(pipe) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    FILE* report = fdopen(pipe[0], "r");
    long peakKibibytes = 0;
    const bool reported = report && std::fscanf(report, "%lf %ld", &run.seconds, &peakKibibytes) == 2;
    if (report)
        std::fclose(report);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child)
        return run;
    run.peakMebibytes = peakKibibytes / 1024.0;
    run.succeeded = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void RegisterStartup(const std::string& name, const std::string& binary, const std::vector<std::string>& options)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [binary, options](benchmark::State& state) {
                                     const std::filesystem::path directory = std::filesystem::temp_directory_path()
                                         / ("tallyhex_bench_" + std::to_string(::getpid()));
                                     std::filesystem::create_directories(directory);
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
                                     std::filesystem::remove_all(directory);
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
