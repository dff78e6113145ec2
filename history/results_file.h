#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/draw_calendar.h"
#include "history/draw_history.h"

// A results file as a lottery or a results site publishes it, read as it comes:
// - its separator found from the file: tab, semicolon, comma or runs of blanks;
// - an optional header whose names are matched by the words they hold, without regard to case,
//   blanks, punctuation or camel case: a date ("Draw Date", "DrawDate", "PlayDate"), or Year, Month
//   and Day columns; a word for a drawn number (number, num, no, ball, drawn, winning, main, n, wn)
//   with its place 1 to 6 ("NUMBER DRAWN 1", "Num1", "Ball 1", "1st Number", or a bare "2" after
//   "Winning Number 1"); one bonus (bonus, bonus ball, extra, additional, supplementary); or one
//   column of all the numbers ("Winning Numbers", "Numbers", "Balls", "Combinations"); a sequence
//   or draw-type column ("SEQUENCE NUMBER", "draw type"). Other columns are ignored. Without a
//   header, a line is any leading fields, the date (one field, or month, day and year in three),
//   then the six numbers and the bonus;
// - one field may hold several numbers, separated by blanks, dashes or (when quoted) commas;
// - UTF-8 with or without a byte-order mark, LF, CRLF or CR line ends; blank lines are passed over;
// - dates as 1987-06-03 (also with a time after it), 19870603, 03/06/1987, 6/3/87 (day or month
//   first, with '/', '.' or '-'), or with month names: Jun 3, 1987; 3 June 1987; Wed, 03 Jun 1987;
//   Wednesday 3rd June 1987; 03-Jun-87 (a weekday given must be right). A two-digit year takes the
//   century that puts the date in the calendar (87 is 1987, 25 is 2025).
// Day and month in numeric dates come in one order for the whole file: the one that a field above
// 12 shows, else the one that puts far more dates on draw days; when neither settles it, the file
// is not used.
// A file of another game is not used at all: numbers above 54, six numbers without a bonus, seven
// or more main numbers, or most dates on other days than Wednesday and Saturday. Nor is a JSON
// file, an HTML page, a workbook or a PDF document, nor a header that names a used column twice,
// two date columns or two bonus columns.
// With a sequence column, the main draw of each date (sequence 0, else the first line) is taken and
// the others are counted as extra draws. A draw dated one or two days off a calendar draw that the
// file holds no other draw for is moved onto that draw. Each other line that gives no draw is
// skipped with its reason.

// One draw of the file, placed on the calendar.
struct ResultsDraw {
    int drawIndex = 0;
    DrawRecord record;  // the numbers in the file's order, the bonus last
    int line = 0;
};

// reason is the same for every line skipped alike ("on no draw day"), detail this line's own
// ("June 4, 1987, a Thursday").
struct SkippedLine {
    int line = 0;
    std::string reason;
    std::string detail;
};

// A draw dated off its draw day, placed on the calendar draw next to it.
struct MovedDraw {
    int line = 0;
    Calendar::CalendarDate dated{};
    int drawIndex = 0;
};

struct ResultsReading {
    bool read = false;  // false: error says why, and nothing of the file is used
    std::string error;  // "FILE: what is wrong"
    std::vector<ResultsDraw> draws;  // by draw index, each draw once
    std::vector<SkippedLine> skipped;  // by line
    std::vector<MovedDraw> moved;  // by line
    int extraDraws = 0;  // lines of a sequence column's other draws of a date
    std::vector<std::string> readAs;  // how the file was read, a line each: separator, columns, dates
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
