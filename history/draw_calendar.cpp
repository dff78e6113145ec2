/*
 * Converts draw indices to dates and dates to draw indices, and shapes dates as text and month
 * grids. DrawDate counts days from June 1, 1987 and walks them into a month; NextDrawDate takes
 * one step of the same walk. The other way, PlaceDate subtracts two day numbers and splits the
 * difference into weeks of two draws. The walk and DayNumber count leap years by separate rules,
 * which must agree for every draw served.
 */
#include "history/draw_calendar.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "history/draw_history.h"

namespace Calendar {

const char* const WeekdayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const MonthNames[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                    "July", "August",  "September", "October", "November", "December"};

namespace {

// Indexed by month 1..12. February's entry is not read, as both length functions settle month 2
// first.
const std::int16_t DaysInMonth[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Eight years hold two leap days, 8 * 365 + 2, and four years hold one, 4 * 365 + 1.
constexpr std::int16_t DaysInEightYears = 2922;
constexpr std::int16_t DaysInFourYears = 1461;
constexpr int ChartDateWidth = 29;

// The draw walk counts every fourth year as a leap year: right for 1901..2099, all the draws served.
std::int16_t DrawWalkMonthLength(int year, int month)
{
    if (month == 2)
        return year % 4 == 0 ? 29 : 28;
    return DaysInMonth[month];
}

// Carries DAY, a day of MONTH counted on past its end, into the month it falls in.
template <typename Day>
void WalkIntoMonth(Day& day, int& month, int& year)
{
    // The length is looked up anew for each month passed: day 34 of June becomes July 4.
    while (day > DrawWalkMonthLength(year, month)) {
        day = static_cast<Day>(day - DrawWalkMonthLength(year, month));
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}

int GregorianMonthLength(int year, int month)
{
    if (month == 2)
        return (year % 4 == 0 && year % 100 != 0) || year == 2000 ? 29 : 28;
    return DaysInMonth[month];
}

}  // namespace

DrawDay DrawDate(int drawIndex)
{
    const int index = std::clamp(drawIndex, 0, MaxDrawCount - 1);
    // Day 1 is June 1, 1987; the largest index served makes day 32766, the limit of the 16-bit counter.
    auto day = static_cast<std::int16_t>(index / 2 * 7 + 3);
    // Index 9 lies in week 4: 4 * 7 + 3 = 31, and 3 more for Saturday make day 34 from June 1,
    // which is July 4, 1987.
    const bool saturday = index % 2 == 1;
    if (saturday)
        day = static_cast<std::int16_t>(day + 3);
    int month = 6;
    int year = 1987;
    // Day 2922 is still May 31, 1995, the last day of the eight years; subtracting there would
    // leave day 0.
    while (day > DaysInEightYears) {
        day = static_cast<std::int16_t>(day - DaysInEightYears);
        year += 8;
    }
    while (day > DaysInFourYears) {
        day = static_cast<std::int16_t>(day - DaysInFourYears);
        year += 4;
    }
    WalkIntoMonth(day, month, year);
    return {saturday ? WeekdayNames[6] : WeekdayNames[3], day, month, year};
}

DrawDay NextDrawDate(const DrawDay& date)
{
    // Compares pointers, not text, so the weekday must come from WeekdayNames, as DrawDate sets
    // it.
    const bool saturday = date.weekday == WeekdayNames[6];
    DrawDay next{saturday ? WeekdayNames[3] : WeekdayNames[6], date.day + (saturday ? 4 : 3), date.month, date.year};
    WalkIntoMonth(next.day, next.month, next.year);
    return next;
}

std::string DayText(int day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2d", day);
    return text;
}

std::string DateText(int drawIndex)
{
    const DrawDay date = DrawDate(drawIndex);
    return std::string(date.weekday) + " " + MonthNames[date.month] + " " + DayText(date.day) + ", "
        + std::to_string(date.year);
}

std::string ChartEndText(int drawIndex)
{
    std::string text = DateText(drawIndex);
    // The longest date, a Wednesday in September with a four-digit year, has 28 characters, so the
    // counts line up in one column.
    text.resize(std::max<std::size_t>(text.size(), ChartDateWidth), ' ');
    const int drawsSoFar = std::clamp(drawIndex, 0, MaxDrawCount - 1) + 1;
    return text + " (" + std::to_string(drawsSoFar) + (drawsSoFar == 1 ? " Draw)" : " Draws)");
}

MonthShape MonthLayout(int year, int month)
{
    int shiftedYear = year;
    int shiftedMonth = month;
    // January and February count as months 13 and 14 of the year before.
    if (shiftedMonth < 3) {
        shiftedYear -= 1;
        shiftedMonth += 12;
    }
    const int monthOffset = static_cast<int>((shiftedMonth - 2) * 2.59);
    // Takes back the leap day that the factor 1.25 counts in 2100, 2200 and 2300, from March on,
    // because January and February belong to the year before.
    const int centuriesAfter2000 = shiftedYear > 2000 ? static_cast<int>((shiftedYear - 2000) * 0.01) : 0;
    // A year moves the weekday on by one, and every fourth year by one more. June 1987 gives 2483
    // + 10 - 0 = 2493, remainder 1 by 7, so the month starts in column 2, Monday.
    const int weekdayCount = static_cast<int>(shiftedYear * 1.25) + monthOffset - centuriesAfter2000;
    return {weekdayCount % 7 + 1, GregorianMonthLength(year, month)};
}

std::string CellText(const MonthShape& month, int week, int column)
{
    // With June 1987 starting in column 2, week 1 and column 4 give 7 + 4 - 2 - 6 = 3, Wednesday
    // the 3rd.
    const int day = 7 * week + column - month.FirstWeekday - 6;
    return day >= 1 && day <= month.days ? DayText(day) : "  ";
}

std::string IsoDate(int drawIndex) { return IsoDate(DrawDate(drawIndex)); }

std::string IsoDate(const DrawDay& date)
{
    std::string text = "0000-00-00";
    // Writes the year's digits from the last to the first; the hyphens of the pattern stay in
    // place.
    for (int value = date.year, place = 3; place >= 0; --place, value /= 10)
        text[std::size_t(place)] = char('0' + value % 10);
    text[5] = char('0' + date.month / 10);
    text[6] = char('0' + date.month % 10);
    text[8] = char('0' + date.day / 10);
    text[9] = char('0' + date.day % 10);
    return text;
}

bool IsValidDate(const CalendarDate& date)
{
    // The month is tested first because the length lookup uses it as an array index.
    return date.month >= 1 && date.month <= 12 && date.day >= 1
        && date.day <= GregorianMonthLength(date.year, date.month);
}

namespace {

// Days from March 1, year 0 of the proleptic Gregorian calendar: months count from March, so
// that a leap day ends its year.
long DayNumber(const CalendarDate& date)
{
    const long year = date.month <= 2 ? date.year - 1 : date.year;
    // Division rounds toward zero, so negative years are lowered by 399 first to round down;
    // yearOfEra then stays within 0..399.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    // For June 3, (153 * 3 + 2) / 5 = 92 days of March to May, plus 2, make 94.
    const long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

// Days from Wednesday June 3, 1987, the first draw.
long DaysFromFirstDraw(const CalendarDate& date) { return DayNumber(date) - DayNumber({1987, 6, 3}); }

}  // namespace

int WeekdayOf(const CalendarDate& date)
{
    constexpr int Wednesday = 3;
    // The remainder is negative for early dates: May 30, 1987 gives -4 + 3 = -1, and adding 7
    // makes it 6, Saturday.
    return static_cast<int>(((DaysFromFirstDraw(date) + Wednesday) % 7 + 7) % 7);
}

std::string DateName(const CalendarDate& date)
{
    return std::string(MonthNames[date.month]) + " " + std::to_string(date.day) + ", " + std::to_string(date.year);
}

DatePlace PlaceDate(const CalendarDate& date)
{
    const long days = DaysFromFirstDraw(date);
    // Must come before the division: a date exactly one week early would otherwise pass as a draw
    // with index -2.
    if (days < 0)
        return {DatePlace::Kind::BeforeFirstDraw};
    // Each week holds two draws: its Wednesday and, three days later, its Saturday.
    const long week = days / 7;
    const long dayOfWeek = days % 7;
    if (dayOfWeek != 0 && dayOfWeek != 3)
        return {DatePlace::Kind::NoDrawDay};
    // July 4, 1987 is 31 days on: week 4, day 3, so index 4 * 2 + 1 = 9, which DrawDate turns back
    // into the same date.
    const long drawIndex = week * 2 + (dayOfWeek == 3 ? 1 : 0);
    if (drawIndex >= MaxDrawCount)
        return {DatePlace::Kind::PastLastDraw};
    return {DatePlace::Kind::Draw, static_cast<int>(drawIndex)};
}

}  // namespace Calendar
