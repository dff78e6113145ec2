// libFuzzer target: any bytes as a history file, and as a results file merged into a history.
// Besides the sanitizers' own findings, a result that breaks the readers' promises aborts the run.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "history/draw_history.h"
#include "history/history_file.h"
#include "history/results_file.h"
#include "history/results_merge.h"

namespace {

// Aborting, rather than returning a failure, is what makes libFuzzer report the input as a crash
// and save it; the promise's text goes to stderr first, so the report shows which check failed.
void Require(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// A missing draw counts as valid here, so a caller that needs real numbers must also test
// IsMissing(), as CheckResultsReading does.
bool IsValidDraw(const DrawRecord& record)
{
    if (record.IsMissing())
        return true;
    // 55 slots let a number from 1 to 54 be its own index; slot 0 stays unused.
    bool seen[55] = {};
    for (const std::uint8_t number : record.numbers) {
        // The range is tested before seen is read: a byte can be as high as 255, which would index
        // past the array.
        if (number < 1 || number > 54 || seen[number])
            return false;
        seen[number] = true;
    }
    return true;
}

// "fuzz.csv:LINE: what is wrong" in one line, LINE a line of the file or the one after its last.
bool NamesALineOf(std::string_view content, const std::string& error)
{
    const std::string_view prefix = "fuzz.csv:";
    if (!error.starts_with(prefix) || error.find('\n') != std::string::npos)
        return false;
    const char* const end = error.data() + error.size();
    std::size_t line = 0;
    // Without any digits, or with a number too large for size_t, fault is set and the error text
    // is rejected; otherwise after points just behind the last digit.
    const auto [after, fault] = std::from_chars(error.data() + prefix.size(), end, line);
    const std::size_t lines = std::count(content.begin(), content.end(), '\n') + 1;
    // The last condition demands at least one character of explanation behind the colon and space.
    return fault == std::errc() && line >= 1 && line <= lines + 1 && std::string_view(after, end).starts_with(": ")
        && end - after > 2;
}

// The same bytes as a results file, merged into a short history.
void CheckResultsReading(std::string_view content)
{
    const ResultsReading reading = ParseResults(content, "fuzz.csv");
    if (!reading.read) {
        Require(reading.draws.empty() && reading.skipped.empty(), "refused results yield nothing");
        Require(reading.error.starts_with("fuzz.csv: ") && reading.error.find('\n') == std::string::npos,
                "refused results are named in one line");
        return;
    }
    // Starting at -1 lets index 0 pass; each later index must be strictly greater, which rules out
    // both duplicates and disorder.
    int lastIndex = -1;
    for (const ResultsDraw& draw : reading.draws) {
        Require(draw.drawIndex > lastIndex && draw.drawIndex < MaxDrawCount, "results draws are dated once each");
        Require(IsValidDraw(draw.record) && !draw.record.IsMissing(), "results draws have seven numbers");
        lastIndex = draw.drawIndex;
    }
    // Counting from 1 leaves an empty list or a single entry unchecked, and equal line numbers are
    // allowed.
    for (std::size_t index = 1; index < reading.skipped.size(); ++index)
        Require(reading.skipped[index - 1].line <= reading.skipped[index].line, "skipped lines are in order");
    for (const MovedDraw& moved : reading.moved)
        Require(std::any_of(reading.draws.begin(), reading.draws.end(),
                            [&](const ResultsDraw& draw) {
                                return draw.line == moved.line && draw.drawIndex == moved.drawIndex;
                            }),
                "a moved draw is one of the draws");
    Require(!reading.readAs.empty(), "a reading says how the file was read");

    // Three draws, the middle one missing.
    const DrawRecord history[] = {{{1, 2, 3, 4, 5, 6, 7}}, {}, {{8, 9, 10, 11, 12, 13, 14}}};
    const ResultsMerge merge = MergeResults(history, reading.draws, true);
    // With five results draws, 2 added, 1 filled and 1 unchanged leave exactly 1 conflict; a draw
    // lost or counted twice upsets the sum.
    Require(merge.added + merge.filled + merge.unchanged + int(merge.conflicts.size()) == int(reading.draws.size()),
            "every results draw is counted once");
    Require(merge.draws.size() >= std::size(history) && merge.draws.size() <= MaxDrawCount,
            "a merge keeps the history's draws and fits the calendar");
    // Gaps may remain after the merge, since IsValidDraw accepts missing draws.
    Require(std::all_of(merge.draws.begin(), merge.draws.end(), IsValidDraw), "every merged draw is valid");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view covers exactly size bytes, zero bytes included, with no terminator behind them.
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    // This runs before the history is parsed because a refused history returns early, and the
    // results reader should see those inputs too.
    CheckResultsReading(content);
    const HistoryReadResult result = ParseHistory(content, "fuzz.csv");
    if (result.status == HistoryReadResult::Status::Invalid) {
        Require(result.draws.empty(), "a refused file yields no draws");
        Require(NamesALineOf(content, result.error), "a refused file is named with its line, in one line");
        return 0;
    }
    Require(result.status == HistoryReadResult::Status::Loaded, "text is either used or refused");
    Require(result.error.empty(), "a used file has no error");
    Require(!result.draws.empty() && result.draws.size() <= MaxDrawCount, "a used file has 1 to 9362 draws");
    for (const DrawRecord& record : result.draws)
        Require(IsValidDraw(record), "every draw used is valid");

    // What was read is written back and read again unchanged.
    InstallHistory(result.draws);
    // Nothing checks a result of this call; it runs on each accepted history under the sanitizers'
    // watch.
    BuildTwoYearWindow();
    // FormatHistory takes no argument and writes the installed history, so InstallHistory must
    // come first. Draws are compared, not bytes, so the text may differ from the input.
    const HistoryReadResult again = ParseHistory(FormatHistory(), "fuzz.csv");
    Require(again.status == HistoryReadResult::Status::Loaded && again.draws == result.draws,
            "a used history survives being written and read again");
    return 0;
}
