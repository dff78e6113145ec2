/*
 * Checks the draw calendar in two ways: against hand-picked examples, and against the calendar of
 * std::chrono over the whole range of draw indices and five centuries of months. The sweep over
 * the indices follows two paths to the same dates, DrawDate from the index alone and NextDrawDate
 * from the date before, so a slip in either shows at the first index where it happens. The month
 * sweep rebuilds a month's grid from MonthLayout and CellText and compares it with real weekdays.
 * The tests share no state and can run in any order.
 */
#include "history/draw_calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <tuple>

#include "history/draw_history.h"

namespace {

using namespace std::chrono;

TEST(DrawCalendarTest, WorkedExamples)
{
    // The indices sit where the arithmetic can slip: 60 and 61 on either side of a year's end, 495
    // on a leap day, 1312 and 1313 around the year 2000, 1330 on the day after 29 February 2000,
    // and 9361 as the last index served.
    const struct {
        int index;
        const char* dateText;
        const char* chartEndText;  // nullptr where the example names none
    } draws[] = {
        {0, "Wednesday June  3, 1987", "Wednesday June  3, 1987       (1 Draw)"},
        {1, "Saturday June  6, 1987", "Saturday June  6, 1987        (2 Draws)"},
        {60, "Wednesday December 30, 1987", nullptr},
        {61, "Saturday January  2, 1988", nullptr},
        {380, "Wednesday January 23, 1991", nullptr},
        {381, "Saturday January 26, 1991", nullptr},
        {495, "Saturday February 29, 1992", nullptr},
        {807, "Saturday February 25, 1995", nullptr},
        {1312, "Wednesday December 29, 1999", nullptr},
        {1313, "Saturday January  1, 2000", nullptr},
        {1330, "Wednesday March  1, 2000", nullptr},
        {1014, "Wednesday February 19, 1997", "Wednesday February 19, 1997   (1015 Draws)"},
        {1015, "Saturday February 22, 1997", nullptr},
        {9361, "Saturday February 13, 2077", "Saturday February 13, 2077    (9362 Draws)"},
    };
    for (const auto& example : draws) {
        SCOPED_TRACE(example.index);
        EXPECT_EQ(Calendar::DateText(example.index), example.dateText);
        if (example.chartEndText) {
            EXPECT_EQ(Calendar::ChartEndText(example.index), example.chartEndText);
        }
    }

    // Weekdays count from 1 for Sunday: 3 June 1987 is a Wednesday, so 1 June is a Monday and
    // gives 2.
    const struct {
        int year, month, firstWeekday, days;
    } months[] = {
        {1987, 6, 2, 30},
        {1987, 8, 7, 31},
        {2000, 2, 3, 29},
        {1997, 2, 7, 28},
    };
    for (const auto& example : months) {
        SCOPED_TRACE(std::to_string(example.year) + "-" + std::to_string(example.month));
        const Calendar::MonthShape shape = Calendar::MonthLayout(example.year, example.month);
        EXPECT_EQ(shape.FirstWeekday, example.firstWeekday);
        EXPECT_EQ(shape.days, example.days);
    }
    // 1900 and 2100 divide by 100 but not by 400, so they are no leap years, while 2000 above has
    // its 29 days. February 1900 lies before the month sweep below, so its length is checked here.
    EXPECT_EQ(Calendar::MonthLayout(1900, 2).days, 28);
    EXPECT_EQ(Calendar::MonthLayout(2100, 2).days, 28);

    // A cell holds day 7 × (week - 1) + column - FirstWeekday + 1, or two blanks outside the
    // month. August 1987 starts in column 7, so row 6, column 1 holds 35 + 1 - 7 + 1 = 30.
    const struct {
        int year, month, week, column;
        const char* text;
    } cells[] = {
        {1987, 6, 1, 4, " 3"}, {1987, 6, 1, 1, "  "}, {1997, 2, 4, 4, "19"}, {1987, 8, 1, 7, " 1"},
        {1987, 8, 1, 6, "  "}, {1987, 8, 6, 1, "30"}, {1987, 8, 6, 2, "31"}, {1987, 8, 6, 3, "  "},
    };
    for (const auto& example : cells) {
        SCOPED_TRACE(std::to_string(example.year) + "-" + std::to_string(example.month) + " row "
                     + std::to_string(example.week) + " column " + std::to_string(example.column));
        EXPECT_EQ(Calendar::CellText(Calendar::MonthLayout(example.year, example.month), example.week, example.column),
                  example.text);
    }

    const Calendar::DrawDay last = Calendar::DrawDate(1014);
    EXPECT_STREQ(last.weekday, "Wednesday");
    EXPECT_EQ(last.day, 19);
    EXPECT_EQ(last.month, 2);
    EXPECT_EQ(last.year, 1997);
    EXPECT_EQ(Calendar::DayText(3), " 3");
    EXPECT_EQ(Calendar::DayText(19), "19");
    EXPECT_EQ(Calendar::IsoDate(0), "1987-06-03");
    EXPECT_EQ(Calendar::IsoDate(1014), "1997-02-19");
}

// Two draws a week, Wednesday and Saturday: index / 2 counts whole weeks and an odd index adds
// three days. Index 61 is 30 × 7 + 3 = 213 days after 3 June 1987, which is 2 January 1988.
sys_days CivilDateOf(int drawIndex) { return sys_days{1987y / June / 3} + days{drawIndex / 2 * 7 + drawIndex % 2 * 3}; }

TEST(DrawCalendarTest, EveryServedIndexMatchesTheCivilCalendar)
{
    // The dates one after the other, as the history file is read and written.
    Calendar::DrawDay walked = Calendar::DrawDate(0);
    for (int index = 0; index < MaxDrawCount; ++index) {
        SCOPED_TRACE(index);
        const sys_days date = CivilDateOf(index);
        const year_month_day civil{date};
        const int year = static_cast<int>(civil.year());
        const int month = static_cast<int>(static_cast<unsigned>(civil.month()));
        const int day = static_cast<int>(static_cast<unsigned>(civil.day()));
        // c_encoding counts from 0 for Sunday, so WeekdayNames has to start with Sunday.
        const char* weekdayName = Calendar::WeekdayNames[weekday{date}.c_encoding()];

        const Calendar::DrawDay drawDay = Calendar::DrawDate(index);
        ASSERT_EQ(drawDay.year, year);
        ASSERT_EQ(drawDay.month, month);
        ASSERT_EQ(drawDay.day, day);
        ASSERT_STREQ(drawDay.weekday, weekdayName);
        ASSERT_EQ(std::tie(walked.year, walked.month, walked.day), std::tie(year, month, day));
        ASSERT_STREQ(walked.weekday, weekdayName);
        // The walk stops at the last served draw; no date is asked for beyond it.
        if (index + 1 < MaxDrawCount)
            walked = Calendar::NextDrawDate(walked);

        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
        ASSERT_EQ(Calendar::IsoDate(index), iso);
        const std::string dateText = std::string(weekdayName) + " " + Calendar::MonthNames[month] + " "
            + (day < 10 ? " " : "") + std::to_string(day) + ", " + std::to_string(year);
        ASSERT_EQ(Calendar::DateText(index), dateText);
        // The date is padded to 29 characters so that the counts line up. The longest, such as
        // "Wednesday September 30, 1987", has 28, so the unsigned subtraction cannot wrap round.
        ASSERT_EQ(Calendar::ChartEndText(index),
                  dateText + std::string(29 - dateText.size(), ' ') + " (" + std::to_string(index + 1)
                      + (index == 0 ? " Draw)" : " Draws)"));
    }
}

TEST(DrawCalendarTest, EveryMonthFromMarch1900ToJanuary2400MatchesTheCivilCalendar)
{
    for (year_month month = 1900y / March; month <= 2400y / January; month += months{1}) {
        const int yearNumber = static_cast<int>(month.year());
        const int monthNumber = static_cast<int>(static_cast<unsigned>(month.month()));
        const Calendar::MonthShape shape = Calendar::MonthLayout(yearNumber, monthNumber);
        ASSERT_EQ(shape.FirstWeekday, static_cast<int>(weekday{sys_days{month / 1}}.c_encoding()) + 1)
            << yearNumber << "-" << monthNumber;
        ASSERT_EQ(shape.days, static_cast<int>(static_cast<unsigned>((month / last).day())))
            << yearNumber << "-" << monthNumber;
        // Every day of the month stands once, in the column of its weekday.
        int daysShown = 0;
        // Six rows are enough: 31 days starting in column 7 fill cells 7 to 37 of the 42.
        for (int week = 1; week <= 6; ++week)
            for (int column = 1; column <= 7; ++column) {
                const std::string text = Calendar::CellText(shape, week, column);
                if (text == "  ")
                    continue;
                ++daysShown;
                // std::stoi skips the leading blank of a one-digit day such as " 3".
                const auto date = month / day{static_cast<unsigned>(std::stoi(text))};
                ASSERT_EQ(static_cast<int>(weekday{sys_days{date}}.c_encoding()), column - 1)
                    << yearNumber << "-" << monthNumber << " " << text;
            }
        ASSERT_EQ(daysShown, shape.days) << yearNumber << "-" << monthNumber;
    }
}

TEST(DrawCalendarTest, IndicesOutsideTheServedRangeGetTheNearestServedDate)
{
    // An index below 0 is taken as 0 and one from MaxDrawCount up as MaxDrawCount - 1, so callers
    // get a date for it instead of a failure.
    EXPECT_EQ(Calendar::DateText(-1), Calendar::DateText(0));
    EXPECT_EQ(Calendar::DateText(MaxDrawCount), Calendar::DateText(MaxDrawCount - 1));
    EXPECT_EQ(Calendar::DateText(32767), Calendar::DateText(MaxDrawCount - 1));
    EXPECT_EQ(Calendar::ChartEndText(-5), Calendar::ChartEndText(0));
}

}  // namespace
