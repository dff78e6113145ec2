/*
 * Gathers benchmark timings and memory peaks and turns them into a summary table and into ratios
 * that can be compared with committed ones. Figures, notes and prepared operations collect in
 * function-local lists, so they must be added before anything is measured or printed. From there
 * two paths lead on: the reporter keeps what the benchmark library measures and prints it against
 * goals, while the paired measurement runs the same operations itself, figure and base in turn.
 * Its ratios can be written, read back and checked for growth.
 */
#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <istream>

namespace {

std::vector<Figure>& Figures()
{
    // Built on the first call, so a figure can be added at any point of the start without regard
    // to the order in which files are initialized.
    static std::vector<Figure> figures;
    return figures;
}

std::vector<std::string>& NotMeasured()
{
    static std::vector<std::string> list;
    return list;
}

// Picks the unit by size: 0.0025 gives "2.5 ms", 0.000025 gives "25.00 us" and 0.00000004 gives
// "40 ns". Milliseconds are the largest unit, so 2 seconds read "2000.0 ms".
std::string TimeText(double seconds)
{
    char text[32];
    if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    else if (seconds >= 1e-6)
        std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    else
        std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    return text;
}

// A counter is named what_UNIT, such as peak_RSS_MiB.
std::string CounterUnit(const std::string& counter) { return counter.substr(counter.rfind('_') + 1); }

// The part before the last underscore, in words: peak_RSS_MiB gives "peak RSS". A name without an
// underscore comes back whole, and is its own unit too.
std::string CounterWhat(const std::string& counter)
{
    std::string what = counter.substr(0, counter.rfind('_'));
    std::replace(what.begin(), what.end(), '_', ' ');
    return what;
}

std::string CounterText(double value, const std::string& counter)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s", value, CounterUnit(counter).c_str());
    return text;
}

}  // namespace

void AddFigure(Figure figure) { Figures().push_back(std::move(figure)); }

void AddNotMeasured(std::string what) { NotMeasured().push_back(std::move(what)); }

// Keeps one result for each benchmark name. A median replaces single runs and is not replaced by
// them; without repetitions the last single run stays. Failed runs and other aggregates, such as
// the mean, are passed over.
void SummaryReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred)
            continue;
        const bool median = run.run_type == Run::RT_Aggregate;
        if (median && run.aggregate_name != "median")
            continue;
        Measured& kept = measured_[run.run_name.function_name];
        if (kept.median && !median)
            continue;
        kept.median = median;
        // The library reports the time in the run's own unit, so 2.5 in milliseconds is divided by
        // 1000 to give 0.0025 seconds.
        kept.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // Counters of an earlier run must not linger beside the time of this one.
        kept.counters.clear();
        for (const auto& [name, counter] : run.counters)
            kept.counters[name] = counter.value;
    }
}

// An empty counter name asks for the time in seconds. On false, value is left as it was.
bool SummaryReporter::ValueOf(const std::string& name, const std::string& counter, double& value) const
{
    const auto found = measured_.find(name);
    if (found == measured_.end())
        return false;
    if (counter.empty()) {
        value = found->second.seconds;
        return true;
    }
    const auto kept = found->second.counters.find(counter);
    if (kept == found->second.counters.end())
        return false;
    value = kept->second;
    return true;
}

namespace {

std::string Label(const Figure& figure)
{
    return figure.counter.empty() ? figure.name : figure.name + " (" + CounterWhat(figure.counter) + ")";
}

// What a paired measurement needs to run a benchmark without the library; shortest is in seconds.
struct Prepared {
    Preparation prepare;
    double shortest;
};

std::map<std::string, Prepared>& Measured()
{
    static std::map<std::string, Prepared> measured;
    return measured;
}

// One sample of the benchmark: a fresh preparation, its operation run until it took shortest
// seconds in all, the mean of the runs.
Sample MeasureOnce(const Prepared& prepared)
{
    const Operation operation = prepared.prepare();
    Sample total;
    int runs = 0;
    // The body runs at least once, even when shortest is 0. With shortest 0.01 and runs of 0.004
    // seconds, it stops after the third, at 0.012, and the mean is 0.004.
    do {
        const Sample sample = operation();
        if (sample.failed)
            return sample;
        total.seconds += sample.seconds;
        total.peakMebibytes += sample.peakMebibytes;
        ++runs;
    } while (total.seconds < prepared.shortest);
    return {total.seconds / runs, total.peakMebibytes / runs, false};
}

// Takes a copy because it sorts, and needs at least one value. An even count gives the mean of the
// middle two: 3, 1, 2, 10 gives 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

// Registers the operation twice under one name: in the map that paired measurement looks up, and
// with the benchmark library. The library's time is the one the operation reports, so its
// preparation is not counted.
benchmark::internal::Benchmark* RegisterMeasured(const std::string& name, Preparation prepare, double shortest)
{
    Measured()[name] = {prepare, shortest};
    return benchmark::RegisterBenchmark(name.c_str(),
                                        [prepare](benchmark::State& state) {
                                            const Operation operation = prepare();
                                            double peak = 0;
                                            for (auto _ : state) {
                                                const Sample sample = operation();
                                                if (sample.failed) {
                                                    state.SkipWithError("the operation failed");
                                                    // SkipWithError does not end a range-based loop by
                                                    // itself, hence the break.
                                                    break;
                                                }
                                                state.SetIterationTime(sample.seconds);
                                                peak += sample.peakMebibytes;
                                            }
                                            // The peaks were summed over the iterations, and
                                            // kAvgIterations divides the sum by their number. An
                                            // operation that reports no memory gets no counter.
                                            if (peak > 0)
                                                state.counters[PeakCounter]
                                                    = benchmark::Counter(peak, benchmark::Counter::kAvgIterations);
                                        })
        ->UseManualTime();
}

Ratios MeasurePairedRatios(int rounds, std::ostream& progress, const std::vector<std::string>& only)
{
    struct Pair {
        std::string label;
        // Points into the map of prepared operations, whose elements stay in place when others are
        // added.
        const Prepared* figure;
        const Prepared* base;
        bool ofMemory;
        std::vector<double> roundRatios;
        bool failed = false;
    };
    std::vector<Pair> pairs;
    for (const Figure& figure : Figures()) {
        const auto measured = Measured().find(figure.name);
        const auto base = Measured().find(figure.base);
        // Only a figure whose own benchmark and base were both registered through RegisterMeasured
        // can be paired.
        if (figure.base.empty() || measured == Measured().end() || base == Measured().end())
            continue;
        std::string label = Label(figure) + " / " + figure.base;
        // An empty list selects every pair; otherwise the label must match exactly, counter text
        // and base included.
        if (!only.empty() && std::find(only.begin(), only.end(), label) == only.end())
            continue;
        pairs.push_back({std::move(label), &measured->second, &base->second, !figure.counter.empty(), {}});
    }
    // Round by round over all pairs rather than pair by pair, so that a pair's rounds lie spread
    // over the whole run: a spell of load then spoils a few rounds of many pairs, which their
    // medians pass over, instead of every round of a few.
    for (int round = 0; round < rounds; ++round) {
        // The order swaps each round, so an advantage of running first or second does not always
        // fall to the same side.
        const bool baseFirst = round % 2 == 0;
        for (Pair& pair : pairs) {
            if (pair.failed)
                continue;
            const Sample first = MeasureOnce(baseFirst ? *pair.base : *pair.figure);
            const Sample second = MeasureOnce(baseFirst ? *pair.figure : *pair.base);
            const Sample& ofBase = baseFirst ? first : second;
            const Sample& ofFigure = baseFirst ? second : first;
            // One failure on either side drops the pair from the remaining rounds and from the
            // result.
            pair.failed = ofBase.failed || ofFigure.failed;
            if (!pair.failed)
                pair.roundRatios.push_back(pair.ofMemory ? ofFigure.peakMebibytes / ofBase.peakMebibytes
                                                         : ofFigure.seconds / ofBase.seconds);
        }
        progress << "round " << round + 1 << " of " << rounds << " done" << std::endl;
    }
    Ratios ratios;
    for (const Pair& pair : pairs) {
        if (pair.failed)
            continue;
        ratios.emplace_back(pair.label, Median(pair.roundRatios));
        char line[32];
        std::snprintf(line, sizeof line, "%8.3f  ", ratios.back().second);
        progress << line << ratios.back().first << std::endl;
    }
    return ratios;
}

void WriteRatios(const Ratios& ratios, std::ostream& out)
{
    for (const auto& [label, ratio] : ratios) {
        char number[32];
        std::snprintf(number, sizeof number, "%.3f", ratio);
        out << number << '\t' << label << '\n';
    }
}

// Reads the form WriteRatios produces, such as "1.250", a tab and the label. Empty lines, lines
// starting with # and lines without a tab are skipped; text before the tab that is no number makes
// std::stod throw.
Ratios ReadRatios(std::istream& in)
{
    Ratios ratios;
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        ratios.emplace_back(line.substr(tab + 1), std::stod(line.substr(0, tab)));
    }
    return ratios;
}

// Returns the committed entries that grew or were not measured, with their committed values. The
// tolerance is a fraction: at 0.1, a committed 2.00 lets 2.15 pass and reports 2.25. Measured
// labels that are not committed are ignored.
Ratios GrownRatios(const Ratios& measured, const Ratios& committed, double tolerance, std::ostream& out)
{
    Ratios grown;
    for (const auto& [label, before] : committed) {
        const auto found
            = std::find_if(measured.begin(), measured.end(), [&](const auto& ratio) { return ratio.first == label; });
        if (found == measured.end()) {
            out << "NOT MEASURED  " << label << '\n';
            grown.emplace_back(label, before);
            continue;
        }
        const bool grew = found->second > before * (1 + tolerance);
        char text[64];
        std::snprintf(text, sizeof text, "%-6s %6.2f (committed %6.2f)  ", grew ? "GREW" : "ok", found->second, before);
        out << text << label << '\n';
        if (grew)
            grown.emplace_back(label, before);
    }
    return grown;
}

void SummaryReporter::PrintSummary(std::ostream& out) const
{
    auto text = [](double value, const std::string& counter) {
        return counter.empty() ? TimeText(value) : CounterText(value, counter);
    };

    char line[512];
    out << "\nSummary (medians of the repetitions)\n";
    std::snprintf(line, sizeof line, "%-9s %-58s %12s   %-44s %12s %7s %5s  %s\n", "Group", "Figure", "Value",
                  "Against", "Base", "Ratio", "Goal", "");
    out << line;
    int missed = 0;
    for (const Figure& figure : Figures()) {
        double value = 0;
        if (!ValueOf(figure.name, figure.counter, value))
            continue;
        double base = 0;
        // A base of zero counts as none, which keeps the divisions below defined.
        const bool hasBase = !figure.base.empty() && ValueOf(figure.base, figure.counter, base) && base > 0;
        const std::string label = Label(figure);
        std::string ratio, goal, verdict;
        if (hasBase) {
            char number[32];
            std::snprintf(number, sizeof number, "%.2f", value / base);
            ratio = number;
        }
        // The goal bounds the ratio to the base, and equality meets it: 0.030 against 0.010 gives
        // 3.00, which misses a goal of 2.50.
        if (hasBase && figure.goal > 0) {
            char number[32];
            std::snprintf(number, sizeof number, "%.2f", figure.goal);
            goal = number;
            const bool met = value / base <= figure.goal;
            verdict = met ? "met" : "MISSED";
            missed += !met;
        }
        // The limit bounds the value itself and applies only without a usable base, so a figure
        // gets at most one verdict.
        if (!hasBase && figure.limit > 0) {
            goal = "<= " + text(figure.limit, figure.counter);
            const bool met = value <= figure.limit;
            verdict = met ? "met" : "MISSED";
            missed += !met;
        }
        std::snprintf(line, sizeof line, "%-9s %-58s %12s   %-44s %12s %7s %5s  %s\n", figure.group.c_str(),
                      label.c_str(), text(value, figure.counter).c_str(), hasBase ? figure.base.c_str() : "",
                      hasBase ? text(base, figure.counter).c_str() : "", ratio.c_str(), goal.c_str(), verdict.c_str());
        out << line;
    }
    for (const std::string& what : NotMeasured())
        out << "Not measured: " << what << "\n";
    // Figures without a value were left out above and do not count as missed.
    out << (missed ? std::to_string(missed) + " goal(s) missed.\n" : std::string("Every goal measured is met.\n"));
}
