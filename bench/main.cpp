// The benchmarks of Tallyhex Analyzer: paints against the floor of one surface fill, their
// growth on the largest history, the response to single events, and the start-up and sessions
// against bare Qt programs. Prints every run, then the summary of the figures with their ratios.
//
// The check of the ratios, which CI runs instead of the benchmarks, measures each figure side by
// side with its base (MeasurePairedRatios):
//   --write-ratios=FILE   writes the ratio of every figure to FILE
//   --check-ratios=FILE   fails (status 1) when a ratio grew by more than 25 per cent over the
//                         one in FILE in each of three measurements, or was not measured

#include "benchmarks.h"
#include "figures.h"

#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

double SecondsSince(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

constexpr int PairedRounds = 7;
constexpr double Tolerance = 0.25;
constexpr int MeasuringsAgain = 2;

int MeasureRatios(const std::string& writeTo, const std::string& checkAgainst)
{
    Ratios committed;
    if (!checkAgainst.empty()) {
        std::ifstream in(checkAgainst);
        if (!in) {
            std::cerr << "cannot read " << checkAgainst << "\n";
            return 1;
        }
        committed = ReadRatios(in);
    }
    std::cout << "Ratios measured side by side, the median of " << PairedRounds << " rounds\n";
    const Ratios ratios = MeasurePairedRatios(PairedRounds, std::cout);
    if (!writeTo.empty()) {
        std::ofstream out(writeTo);
        WriteRatios(ratios, out);
        if (!out) {
            std::cerr << "cannot write " << writeTo << "\n";
            return 1;
        }
    }
    if (checkAgainst.empty())
        return 0;
    std::cout << "\nAgainst " << checkAgainst << " (a growth of more than " << int(Tolerance * 100)
              << " per cent fails)\n";
    Ratios grown = GrownRatios(ratios, committed, Tolerance, std::cout);
    // What grew is measured again: a spell of load on the machine passes, while a program made
    // slower is slower each time.
    for (int again = 0; again < MeasuringsAgain && !grown.empty(); ++again) {
        std::cout << "\nMeasured again\n";
        std::vector<std::string> labels;
        for (const auto& ratio : grown)
            labels.push_back(ratio.first);
        grown = GrownRatios(MeasurePairedRatios(PairedRounds, std::cout, labels), grown, Tolerance, std::cout);
    }
    std::cout << (grown.empty() ? std::string("No ratio grew.\n")
                                : std::to_string(grown.size()) + " ratio(s) grew or were not measured.\n");
    return grown.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    constexpr std::string_view WriteOption = "--write-ratios=", CheckOption = "--check-ratios=";
    std::string writeRatios, checkRatios;
    // The repetitions of all benchmarks run in a shuffled order, so that a spell of load on the
    // machine falls on all of them alike and the ratios hold. Options given later override.
    std::vector<char*> arguments{argv[0]};
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(interleaving);
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument.starts_with(WriteOption))
            writeRatios = argument.substr(WriteOption.size());
        else if (argument.starts_with(CheckOption))
            checkRatios = argument.substr(CheckOption.size());
        else
            arguments.push_back(argv[index]);
    }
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
    if (!writeRatios.empty() || !checkRatios.empty())
        return MeasureRatios(writeRatios, checkRatios);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary(std::cout);
    benchmark::Shutdown();
    return 0;
}
