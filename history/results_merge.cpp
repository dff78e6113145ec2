/*
 * Merges the draws read from a results file into a copy of the history and words the outcome for
 * the user. PrepareImport drives it: it reads the file, passes its draws with the stored history
 * to MergeResults, then hands the reading and the merge to DescribeImport. The stored history is
 * only read; the merged draws live in the returned ResultsMerge, whose counts and conflicts the
 * report repeats. MergeResults relies on the draws coming in rising index order.
 */
#include "history/results_merge.h"

#include "history/draw_calendar.h"

#include <algorithm>

namespace {

// "1,512"
std::string GroupedDigits(int count)
{
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in "1512" that is index 1, with 4 - 1 = 3 left, giving "1,512".
        if (index > 0 && (digits.size() - index) % 3 == 0)
            grouped += ',';
        grouped += digits[index];
    }
    return grouped;
}

std::string Counted(int count, std::string_view one, std::string_view many)
{
    return GroupedDigits(count) + " " + std::string(count == 1 ? one : many);
}

std::string WeekdayAndDate(const Calendar::CalendarDate& date)
{
    return std::string(Calendar::WeekdayNames[Calendar::WeekdayOf(date)]) + " " + Calendar::DateName(date);
}

Calendar::CalendarDate DrawDay(int drawIndex)
{
    const Calendar::DrawDay day = Calendar::DrawDate(drawIndex);
    return {day.year, day.month, day.day};
}

// The skipped lines, each reason once, in the order of its first line.
std::string SkippedGroups(const std::vector<SkippedLine>& skipped, std::string_view resultsName)
{
    struct Group {
        // Points into the skipped lines passed in, so a group must not outlive them.
        const SkippedLine* first;
        int count;
    };
    std::vector<Group> groups;
    for (const SkippedLine& line : skipped) {
        // A plain search keeps the groups in the order they were made, which a map keyed by reason
        // would lose.
        const auto group = std::find_if(groups.begin(), groups.end(),
                                        [&](const Group& known) { return known.first->reason == line.reason; });
        if (group == groups.end())
            groups.push_back({&line, 1});
        else
            ++group->count;
    }
    std::string text;
    for (const Group& group : groups) {
        text += std::string(resultsName) + ":" + std::to_string(group.first->line) + ": "
            + Counted(group.count, "line ", "lines ") + group.first->reason;
        // With several lines the detail belongs to the first alone, and is marked so.
        if (!group.first->detail.empty())
            text += group.count == 1 ? ": " + group.first->detail : " (first: " + group.first->detail + ")";
        text += "\n";
    }
    return text;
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

// Draw n sits at position n of the merged vector, so a draw index is compared directly with its
// size. With 10 draws stored, a result for index 12 leaves 2 missing draws at 10 and 11 and makes
// the size 13; a following index 13 then adds no gap.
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
            // Recorded before the overwrite below, so that the conflict still shows the history's
            // old numbers.
            merge.conflicts.push_back({draw.drawIndex, kept, draw.record});
            if (preferResults)
                kept = draw.record;
        }
    }
    // Missing draws need no term of their own: they are put in only ahead of an added draw.
    // Conflicts count only when the file's numbers replaced the stored ones.
    merge.changed = merge.added > 0 || merge.filled > 0 || (preferResults && !merge.conflicts.empty());
    return merge;
}

ImportReport DescribeImport(const ResultsReading& reading, const ResultsMerge& merge, std::string_view resultsName,
                            bool preferResults)
{
    ImportReport report;
    const int conflicts = static_cast<int>(merge.conflicts.size());
    const int skipped = static_cast<int>(reading.skipped.size());
    for (const std::string& line : reading.readAs)
        report.summary += line + "\n";
    // These counts are written even at zero; the extra and moved draws after them appear only when
    // there are some.
    report.summary += Counted(merge.added, "draw added", "draws added") + "\n"
        + Counted(merge.missingBetween, "missing draw left between them", "missing draws left between them") + "\n"
        + Counted(merge.filled, "missing draw filled in", "missing draws filled in") + "\n"
        + Counted(merge.unchanged, "draw unchanged", "draws unchanged") + "\n"
        + Counted(conflicts, "conflict", "conflicts")
        + (conflicts == 0      ? ""
               : preferResults ? ": the results' numbers are taken"
                               : ": the history keeps its numbers")
        + "\n" + Counted(skipped, "line skipped", "lines skipped") + "\n";
    if (reading.extraDraws > 0)
        report.summary += Counted(reading.extraDraws, "extra draw", "extra draws")
            + " of a date beside its main draw passed over\n";
    if (!reading.moved.empty())
        report.summary += Counted(static_cast<int>(reading.moved.size()), "draw", "draws")
            + " dated a day or two off a draw day moved onto it\n";
    for (const ImportConflict& conflict : merge.conflicts)
        report.details += "Conflict on " + Calendar::IsoDate(conflict.drawIndex) + ": the history has "
            + NumbersText(conflict.history) + ", the results " + NumbersText(conflict.results) + "\n";
    for (const MovedDraw& moved : reading.moved)
        report.details += std::string(resultsName) + ":" + std::to_string(moved.line) + ": moved from "
            + WeekdayAndDate(moved.dated) + " to the draw of " + WeekdayAndDate(DrawDay(moved.drawIndex)) + "\n";
    report.details += SkippedGroups(reading.skipped, resultsName);
    return report;
}

PreparedImport PrepareImport(const std::string& resultsPath, bool preferResults)
{
    // A failed reading leaves merge and report at their defaults, so changed is false and both
    // texts are empty.
    PreparedImport prepared{ReadResultsFile(resultsPath), {}, {}};
    if (!prepared.reading.read)
        return prepared;
    prepared.merge
        = MergeResults({DrawArchive, static_cast<std::size_t>(DrawCount)}, prepared.reading.draws, preferResults);
    prepared.report = DescribeImport(prepared.reading, prepared.merge, resultsPath, preferResults);
    return prepared;
}
