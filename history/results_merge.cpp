#include "history/results_merge.h"

#include "history/draw_calendar.h"

namespace {

std::string Counted(int count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "7 23 24 27 28 30 bonus 46"
std::string NumbersText(const DrawRecord& record)
{
    std::string text;
    for (int position = 1; position <= 6; ++position)
        text += std::to_string(record[position]) + " ";
    return text + "bonus " + std::to_string(record[7]);
}

}  // namespace

ResultsMerge MergeResults(std::span<const DrawRecord> history, std::span<const ResultsDraw> results, bool preferResults)
{
    ResultsMerge merge;
    merge.draws.assign(history.begin(), history.end());
    // By draw index, so that a gap left before one draw is never one that a later draw fills.
    for (const ResultsDraw& draw : results) {
        const auto index = static_cast<std::size_t>(draw.drawIndex);
        if (index >= merge.draws.size()) {
            merge.missingBetween += static_cast<int>(index - merge.draws.size());
            merge.draws.resize(index);
            merge.draws.push_back(draw.record);
            ++merge.added;
            continue;
        }
        DrawRecord& kept = merge.draws[index];
        if (kept.IsMissing()) {
            kept = draw.record;
            ++merge.filled;
        } else if (SameNumbers(kept, draw.record)) {
            ++merge.unchanged;
        } else {
            merge.conflicts.push_back({draw.drawIndex, kept, draw.record});
            if (preferResults)
                kept = draw.record;
        }
    }
    merge.changed = merge.added > 0 || merge.filled > 0 || (preferResults && !merge.conflicts.empty());
    return merge;
}

ImportReport DescribeImport(const ResultsReading& reading, const ResultsMerge& merge, std::string_view resultsName,
                            bool preferResults)
{
    ImportReport report;
    const int conflicts = static_cast<int>(merge.conflicts.size());
    const int skipped = static_cast<int>(reading.skipped.size());
    report.summary = Counted(merge.added, "draw added", "draws added") + "\n"
        + Counted(merge.missingBetween, "missing draw left between them", "missing draws left between them") + "\n"
        + Counted(merge.filled, "missing draw filled in", "missing draws filled in") + "\n"
        + Counted(merge.unchanged, "draw unchanged", "draws unchanged") + "\n"
        + Counted(conflicts, "conflict", "conflicts")
        + (conflicts == 0      ? ""
               : preferResults ? ": the results' numbers are taken"
                               : ": the history keeps its numbers")
        + "\n" + Counted(skipped, "line skipped", "lines skipped") + "\n";
    for (const ImportConflict& conflict : merge.conflicts)
        report.details += "Conflict on " + Calendar::IsoDate(conflict.drawIndex) + ": the history has "
            + NumbersText(conflict.history) + ", the results " + NumbersText(conflict.results) + "\n";
    for (int index = 0; index < skipped && index < SkippedListed; ++index)
        report.details += std::string(resultsName) + ":" + std::to_string(reading.skipped[index].line) + ": "
            + reading.skipped[index].why + "\n";
    if (skipped > SkippedListed)
        report.details
            += "... and " + Counted(skipped - SkippedListed, "more line skipped", "more lines skipped") + "\n";
    return report;
}

PreparedImport PrepareImport(const std::string& resultsPath, bool preferResults)
{
    PreparedImport prepared{ReadResultsFile(resultsPath), {}, {}};
    if (!prepared.reading.read)
        return prepared;
    prepared.merge
        = MergeResults({DrawArchive, static_cast<std::size_t>(DrawCount)}, prepared.reading.draws, preferResults);
    prepared.report = DescribeImport(prepared.reading, prepared.merge, resultsPath, preferResults);
    return prepared;
}
