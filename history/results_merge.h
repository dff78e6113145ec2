#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"
#include "history/results_file.h"

// The draws of a results file merged into a history:
// - a draw past the end of the history extends it; the draws between that the file lacks become
//   missing draws (seven 0);
// - a missing draw of the history that the file holds is filled in;
// - a draw that both hold with the same numbers (in any order) is unchanged;
// - a draw that both hold with other numbers is a conflict: the history keeps its numbers,
//   unless the file's are preferred.
struct ImportConflict {
    int drawIndex = 0;
    DrawRecord history;
    DrawRecord results;
};

struct ResultsMerge {
    std::vector<DrawRecord> draws;  // the merged history
    int added = 0;  // draws with numbers past the end of the history
    int missingBetween = 0;  // missing draws put between them
    int filled = 0;
    int unchanged = 0;
    std::vector<ImportConflict> conflicts;  // by draw index
    bool changed = false;  // draws differs from the history
};

ResultsMerge MergeResults(std::span<const DrawRecord> history, std::span<const ResultsDraw> results,
                          bool preferResults);

// What an import does, for the user to read: summary, how the file was read (its separator, the
// columns of the date, the numbers and the bonus, those ignored, the dates it covers), then one
// count a line:
//   3 draws added
//   1 missing draw left between them
//   ...
// and details, each conflict with both sets of numbers, each moved draw, then the skipped lines
// grouped by reason, each reason once with its count and first line:
//   "RESULTS:2: 1,512 lines before the first draw, June 3, 1987 (first: May 30, 1987)".
struct ImportReport {
    std::string summary;
    std::string details;
};

ImportReport DescribeImport(const ResultsReading& reading, const ResultsMerge& merge, std::string_view resultsName,
                            bool preferResults);

// A results file read and merged into the store's history (DrawArchive, DrawCount), which stays
// as it is: what an import would do, with its report.
struct PreparedImport {
    ResultsReading reading;  // when not read, the rest is empty
    ResultsMerge merge;
    ImportReport report;
};
PreparedImport PrepareImport(const std::string& resultsPath, bool preferResults);

// What an import that changes nothing says instead of writing.
constexpr const char* NothingToImport = "Nothing to write: the import changes nothing in the history.";
