#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_history.h"

// A results file as a lottery or a results site publishes it, read as it comes:
// - its separator found from the file: tab, semicolon, comma or runs of blanks;
// - an optional header whose names are matched without regard to case, blanks or punctuation:
//   "date", "draw date"; "n1".."n6", "ball 1".."ball 6", "number 1".."number 6", "num1".."num6";
//   "bonus", "bonus ball", "bonus number", "extra", "additional", "supplementary"; or one column
//   "numbers", "winning numbers", "drawn numbers", "balls" or "results" with all the numbers.
//   Other columns are ignored. Without a header a line is the date, then six numbers, then the bonus;
// - one field may hold several numbers, separated by blanks, dashes or (when quoted) commas;
// - UTF-8 with or without a byte-order mark, LF or CRLF line ends; blank lines are passed over;
// - dates as 1987-06-03, as 03/06/1987 or 6/3/1987 (day or month first, with '/', '.' or '-'), or
//   with month names: Jun 3, 1987; 3 June 1987; Wed, 03 Jun 1987 (a weekday given must be right).
// Day and month in numeric dates come in one order for the whole file: the one that a field above
// 12 shows, else the one that puts every such date on a draw day; when neither settles it, the
// file is not used.
// Each line that gives no draw is skipped with the reason: not a date, no draw date, outside
// the calendar, not seven different numbers from 1 to 54, a date that another line gives with
// other numbers (both lines are skipped), or the same draw again.

// One draw of the file, placed on the calendar.
struct ResultsDraw {
    int drawIndex = 0;
    DrawRecord record;  // the numbers in the file's order, the bonus last
    int line = 0;
};

struct SkippedLine {
    int line = 0;
    std::string why;
};

struct ResultsReading {
    bool read = false;  // false: error says why, and nothing of the file is used
    std::string error;  // "FILE: what is wrong"
    std::vector<ResultsDraw> draws;  // by draw index, each draw once
    std::vector<SkippedLine> skipped;  // by line
};

// Files larger than this are refused unread, and so are files of more lines (not counting blank
// ones) than a results file of every draw of the calendar needs many times over; a longer line
// is skipped. So reading a file never takes much more memory than the file itself.
constexpr long long ResultsSizeLimit = 64ll * 1024 * 1024;
constexpr std::size_t ResultsLineLimit = 100'000;
constexpr std::size_t ResultsLineLength = 4096;

// Reads the file; never changes it. Errors of the file itself: "FILE: does not exist",
// "FILE: is a directory", "FILE: is larger than 64 MiB", "FILE: holds more than 100000 lines",
// "FILE: cannot open: ...".
ResultsReading ReadResultsFile(const std::string& path);
// fileName only names the file in the error.
ResultsReading ParseResults(std::string_view content, std::string_view fileName);
