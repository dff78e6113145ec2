// The benchmarks of Tallyhex Analyzer: paints against the floor of one surface fill, their
// growth on the largest history, the response to single events, and the start-up against a
// bare Qt window. Prints every run, then the summary of the figures with their ratios.

#include "benchmarks.h"
#include "figures.h"

#include <iostream>

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string floor = RegisterFloorBenchmarks();
    RegisterWindowBenchmarks(floor);
    RegisterResponseBenchmarks(floor);
    RegisterStartupBenchmarks();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(std::cout);
    benchmark::Shutdown();
    return 0;
}
