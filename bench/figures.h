#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The figures the summary prints after the run: each a benchmark's time per iteration, or one
// of its counters, against a base benchmark's, with the goal for their ratio.
struct Figure {
    std::string group;  // Floor, Paint, Scale, Response, Start-up
    std::string name;  // the benchmark
    std::string base;  // the benchmark it is set against; empty for none
    double goal = 0;  // the highest ratio that meets the goal; 0 for none
    std::string counter;  // empty for the time per iteration, else the counter of both
    double limit = 0;  // without a base: the highest value (seconds, or the counter's) that meets the goal
};

void AddFigure(Figure figure);
// A figure that cannot be measured in this build, with the reason.
void AddNotMeasured(std::string what);

// Prints every run as the console reporter does and keeps it (the median, when repeated) for
// the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintSummary(std::ostream& out) const;
    // The ratio of every figure with a base, one a line: the ratio, a tab, the figure's label.
    void WriteRatios(std::ostream& out) const;
    // Sets the ratios measured against those written before (WriteRatios): a ratio that grew by
    // more than the tolerance (0.25 for 25 per cent) fails, and so does one not measured. Says
    // each on out; returns how many failed.
    int CheckRatios(std::istream& committed, double tolerance, std::ostream& out) const;

private:
    // Each figure with a base measured in this run: its label and its ratio.
    std::vector<std::pair<std::string, double>> Ratios() const;
    bool ValueOf(const std::string& name, const std::string& counter, double& value) const;

    struct Measured {
        double seconds = 0;
        std::map<std::string, double> counters;
        bool median = false;
    };
    std::map<std::string, Measured> measured_;
};
