#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The figures the summary prints after the run: each a benchmark's time per iteration, or one
// of its counters, against a base benchmark's, with the goal for their ratio.
struct Figure {
    std::string group;  // Floor, Paint, Scale, Response, Start-up, Session, Memory
    std::string name;  // the benchmark
    std::string base;  // the benchmark it is set against; empty for none
    double goal = 0;  // the highest ratio that meets the goal; 0 for none
    std::string counter;  // empty for the time per iteration, else the counter of both
    double limit = 0;  // without a base: the highest value (seconds, or the counter's) that meets the goal
};

void AddFigure(Figure figure);
// A figure that cannot be measured in this build, with the reason.
void AddNotMeasured(std::string what);

// The counter of a program run's peak resident memory.
inline const std::string PeakCounter = "peak_RSS_MiB";

// One run of a measured operation: the seconds it took and, for a program run, the program's
// peak memory; failed when the operation could not be done.
struct Sample {
    double seconds = 0;
    double peakMebibytes = 0;
    bool failed = false;
};
// A measured operation, made ready once (a program started, a view opened) and then run again
// and again.
using Operation = std::function<Sample()>;
using Preparation = std::function<Operation()>;

// Registers the operation as a benchmark of that name, timed as each run says, and keeps it for
// the paired measurement of the ratios. Samples of less than shortest seconds are run again and
// averaged in the paired measurement; program runs are long enough by themselves.
benchmark::internal::Benchmark* RegisterMeasured(const std::string& name, Preparation prepare, double shortest = 0.005);

// Each figure with a base, measured side by side: rounds in which the base and the figure run
// one after the other, each first in turn, and the median of the rounds' ratios, so that a
// change of the machine's load within the run falls on both alike. Each round measures every
// figure once. As label and ratio. Only the figures of the labels given, when some are.
using Ratios = std::vector<std::pair<std::string, double>>;
Ratios MeasurePairedRatios(int rounds, std::ostream& progress, const std::vector<std::string>& only = {});
// The ratios, one a line: the ratio, a tab, the figure's label; ReadRatios reads them back,
// passing over blank lines and comments (#).
void WriteRatios(const Ratios& ratios, std::ostream& out);
Ratios ReadRatios(std::istream& in);
// Sets the ratios against those written before: those that grew by more than the tolerance
// (0.25 for 25 per cent) or were not measured, each said on out with its verdict.
Ratios GrownRatios(const Ratios& measured, const Ratios& committed, double tolerance, std::ostream& out);

// Prints every run as the console reporter does and keeps it (the median, when repeated) for
// the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintSummary(std::ostream& out) const;

private:
    bool ValueOf(const std::string& name, const std::string& counter, double& value) const;

    struct Measured {
        double seconds = 0;
        std::map<std::string, double> counters;
        bool median = false;
    };
    std::map<std::string, Measured> measured_;
};
