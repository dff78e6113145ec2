// The benchmarks of Tallyhex Analyzer: paints against the floor of one surface fill, their
// growth on the largest history, the response to single events, and the start-up against a
// bare Qt window. Prints every run, then the summary of the figures with their ratios.

#include "benchmarks.h"
#include "figures.h"

#include <iostream>
#include <vector>

int main(int argc, char** argv)
{
    // The repetitions of all benchmarks run in a shuffled order, so that a spell of load on the
    // machine falls on all of them alike and the ratios hold. Options given later override.
    std::vector<char*> arguments{argv[0]};
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(interleaving);
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    const std::string floor = RegisterFloorBenchmarks();
    RegisterWindowBenchmarks(floor);
    RegisterResponseBenchmarks(floor);
    RegisterStartupBenchmarks();
    RegisterImportBenchmarks();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(std::cout);
    benchmark::Shutdown();
    return 0;
}
