#pragma once

#include <string>

// Dates of draws. The game draws every Wednesday and Saturday since Wednesday June 3, 1987, so a
// draw's index is its date: even indices are Wednesdays, odd ones the Saturday after.
// Indices 0..MaxDrawCount-1 (up to Saturday February 13, 2077) are served; any other index is dated
// as the nearest served one.
namespace Calendar {

extern const char* const WeekdayNames[7];  // [0] "Sunday" .. [6] "Saturday"
extern const char* const MonthNames[13];  // [1] "January" .. [12] "December"

struct DrawDay {
    const char* weekday;  // "Wednesday" or "Saturday"
    int day;
    int month;
    int year;
};

DrawDay DrawDate(int drawIndex);
// The date of the draw after DATE, a served draw's but the last's: DrawDate of the next index,
// without walking the months from 1987 again, for going through the draws in order.
DrawDay NextDrawDate(const DrawDay& date);

// The day right-aligned in two characters: " 3", "19".
std::string DayText(int day);
// "Wednesday June  3, 1987"
std::string DateText(int drawIndex);
// The date padded to 29 characters and the number of draws up to it:
// "Wednesday June  3, 1987       (1 Draw)", "Saturday June  6, 1987        (2 Draws)".
std::string ChartEndText(int drawIndex);

struct MonthShape {
    int FirstWeekday;  // 1..7, 1 = Sunday
    int days;
};

// Right from March 1900 to January 2400.
MonthShape MonthLayout(int year, int month);

// The cell of week row 1..6 and column 1..7 (Sunday first) of a month calendar: its day right-aligned
// in two characters, as DayText gives it, or two blanks when the month leaves the cell empty.
std::string CellText(const MonthShape& month, int week, int column);

// "1987-06-03"
std::string IsoDate(int drawIndex);
std::string IsoDate(const DrawDay& date);

// Any date of the Gregorian calendar, as written in a results file.
struct CalendarDate {
    int year;
    int month;  // 1..12
    int day;
};

bool IsValidDate(const CalendarDate& date);
// 0 = Sunday .. 6 = Saturday, of a valid date.
int WeekdayOf(const CalendarDate& date);
// "June 3, 1987"
std::string DateName(const CalendarDate& date);

// Where a valid date lies on the calendar of draws.
struct DatePlace {
    enum class Kind { Draw, NoDrawDay, BeforeFirstDraw, PastLastDraw } kind;
    int drawIndex = -1;  // 0..MaxDrawCount-1 when kind is Draw
};
DatePlace PlaceDate(const CalendarDate& date);

}  // namespace Calendar
