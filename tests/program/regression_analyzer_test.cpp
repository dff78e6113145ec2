// The Regression Analyzer: its rows of figures and its lines, on crafted histories.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>

namespace {

// In a history of exactly 208 draws, TwoYearWindow entry k is draw index k - 1.
constexpr DrawRecord Filler{{40, 41, 42, 43, 44, 45, 46}};

// The five periods overlap: each runs from its own first entry to entry 208, so first entry plus
// draw count minus 1 is 208 each time, as in 197 + 12 - 1. Index 0 only fills the place of a
// period 0, as periods count from 1; change this table and PeriodDraws together.
constexpr int PeriodFirstEntry[6] = {0, 1, 105, 157, 183, 197};
constexpr int PeriodDraws[6] = {0, 208, 104, 52, 26, 12};
const Colour PeriodColour[6] = {Black, Blue, DarkGreen, Grey, Red, Magenta};

// The crafted history gives figures that can be worked out by hand. The readers below fetch a text
// by its exact position, padding and braces included, so a shifted column fails as surely as a
// wrong value.
class RegressionTest : public ProgramTest {
protected:
    void StartWithCraftedDraws()
    {
        // The filler draws hold only 40 to 46, so a tested number outside that range is hit just
        // where a draw is replaced below.
        std::vector<DrawRecord> draws(208, Filler);
        // 5 in the 2nd, 8th and 12th of the 12 draws of the past 6 weeks.
        draws[198 - 1] = Draw(5, 41, 42, 43, 44, 45, 46);
        draws[204 - 1] = Draw(5, 41, 42, 43, 44, 45, 9);  // 9 only as the bonus number
        draws[208 - 1] = Draw(5, 12, 42, 43, 44, 45, 46);  // 12 only in the newest draw
        draws[197 - 1] = Draw(11, 41, 42, 43, 44, 45, 46);  // 11 only in the oldest of the 6 weeks
        draws[200 - 1] = Draw(9, 41, 42, 43, 44, 45, 46);
        // Entry 100 lies before 105, where period 2 starts, so 7 counts in period 1 alone.
        draws[100 - 1] = Draw(7, 41, 42, 43, 44, 45, 46);  // 7 only before the past year
        StartWith(draws);
        Click(id_RegressionAnalyses);
    }
    // Relies on the commands for the 54 numbers being consecutive: 5 is cm_TestNumber1 + 4.
    void Test(int number) { Choose(cm_TestNumber1 + number - 1); }

    // Period 1 stands at y = 18 and period 5 at y = 78.
    static int Row(int period) { return 15 * period + 3; }
    std::string Factor(int period) { return TextStringAt(205, Row(period)); }
    std::string Correlation(int period) { return TextStringAt(310, Row(period)); }
    std::string Determination(int period) { return TextStringAt(370, Row(period)); }
    std::string Frequency(int period) { return TextStringAt(510, Row(period)); }
    std::string Expected(int period) { return TextStringAt(570, Row(period)); }
};

// With x = 1 to 12 and hits at 2, 8 and 12, the slope is (12 x 22 - 78 x 3) / (12 x 650 - 78 x 78)
// = 30 / 1716, shown times 1000 as 17.48. The correlation is 30 / sqrt(1716 x 27) = 0.1394, and
// its square is 1.943%. The expected frequency is 7 / 54.
TEST_F(RegressionTest, ShowsTheWorkedExampleOfThePastSixWeeks)
{
    StartWithCraftedDraws();
    Test(5);
    EXPECT_EQ(TextStringAt(610, 3), " 5");
    EXPECT_EQ(TextStringAt(350, 3), "Included");
    EXPECT_EQ(TextStringAt(10, Row(5)), "Past 6 Weeks");
    EXPECT_EQ(TextAt(10, Row(5))->colour, Magenta);
    EXPECT_EQ(Factor(5), "  17.48");
    EXPECT_EQ(Correlation(5), "  0.1394");
    EXPECT_EQ(Determination(5), "{ 1.943%}");
    EXPECT_EQ(Frequency(5), "25.00%");
    EXPECT_EQ(Expected(5), "{12.96%}");
    EXPECT_EQ(TextAt(570, Row(5))->colour, Magenta);

    // The line from (597, 218) to (629, 161), its end point not drawn.
    EXPECT_EQ(Pixel(597, 218), Magenta);
    EXPECT_EQ(Pixel(597, 219), LightGrey);
    EXPECT_EQ(Pixel(628, 162), Magenta);
    EXPECT_NE(Pixel(629, 161), Magenta);
    EXPECT_NE(Pixel(628, 161), Magenta);

    // A drawing line over each draw with a 5, 270 pixels high, and none elsewhere.
    for (int entry : {198, 204, 208}) {
        EXPECT_EQ(Pixel(3 * entry + 6, 96), Purple) << entry;
        EXPECT_EQ(Pixel(3 * entry + 6, 365), Purple) << entry;
        EXPECT_EQ(Pixel(3 * entry + 6, 95), LightGrey) << entry;
    }
    // Entry 150 is a filler draw without a 5.
    EXPECT_EQ(Pixel(3 * 150 + 6, 120), LightGrey);
}

TEST_F(RegressionTest, ANumberNotDrawnInAPeriodHasNoCorrelationAndAFlatLine)
{
    StartWithCraftedDraws();
    Test(7);
    // No hits means no spread in y, so the correlation would be 0 / 0 and dashes stand in its
    // place, while the slope is simply 0.
    for (int period = 2; period <= 5; ++period) {
        EXPECT_EQ(Factor(period), "   0.00") << period;
        EXPECT_EQ(Correlation(period), "  --.---") << period;
        EXPECT_EQ(Determination(period), "{--.---%}") << period;
        EXPECT_EQ(Frequency(period), " 0.00%") << period;
    }
    EXPECT_EQ(Frequency(1), " 0.48%");
    // -4.5 is position 100 less the mean 104.5, and 749892 is the sum of squared deviations of 1
    // to 208. The result, -0.006, rounds to -0.01.
    EXPECT_EQ(Factor(1), "  -0.01");  // 1000 x -4.5 / 749892
    // Horizontal at y = 161 from x = 597 to 629.
    EXPECT_EQ(Pixel(597, 161), Magenta);
    EXPECT_EQ(Pixel(628, 161), Magenta);
    EXPECT_NE(Pixel(629, 161), Magenta);
    EXPECT_NE(Pixel(597, 164), Magenta);
}

// Positions 12 and 1 lie 5.5 either side of the mean 6.5, so the slopes are 5.5 / 143 and -5.5 /
// 143; squaring the correlation loses the sign.
TEST_F(RegressionTest, OnlyTheNewestOrOnlyTheOldestDrawGiveTheSameFiguresWithOppositeSigns)
{
    StartWithCraftedDraws();
    Test(12);
    EXPECT_EQ(Factor(5), "  38.46");
    EXPECT_EQ(Correlation(5), "  0.4804");
    EXPECT_EQ(Determination(5), "{23.077%}");
    EXPECT_EQ(Frequency(5), " 8.33%");
    Test(11);
    EXPECT_EQ(Factor(5), " -38.46");
    EXPECT_EQ(Correlation(5), " -0.4804");
    EXPECT_EQ(Determination(5), "{23.077%}");
    EXPECT_EQ(Frequency(5), " 8.33%");
}

TEST_F(RegressionTest, WithBonusNumbersExcludedABonusDrawingCountsForNothing)
{
    // 9 is a main number in entry 200 and the bonus number in entry 204: 2 of 12 draws, or 1 of 12
    // once bonus numbers are excluded.
    StartWithCraftedDraws();
    Test(9);
    EXPECT_EQ(Frequency(5), "16.67%");
    EXPECT_EQ(Expected(5), "{12.96%}");
    EXPECT_EQ(Pixel(3 * 204 + 6, 100), Purple);

    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(350, 3), "Excluded");
    EXPECT_EQ(Frequency(5), " 8.33%");
    for (int period = 1; period <= 5; ++period)
        EXPECT_EQ(Expected(period), "{11.11%}") << period;
    EXPECT_EQ(Pixel(3 * 204 + 6, 100), LightGrey);
    EXPECT_EQ(Pixel(3 * 200 + 6, 100), Purple);
}

// The value of a figure as shown, and how far it may lie from the exact value.
double Shown(const std::string& text) { return std::stod(text.substr(text.find_first_not_of(" {"))); }
// Half a unit of the last decimal shown, 0.005 for two decimals; the 1e-9 absorbs binary rounding
// at an exact tie.
double HalfUnit(int decimals) { return 0.5 * std::pow(10.0, -decimals) + 1e-9; }

TEST_F(RegressionTest, FiguresAndLinesAgreeWithTheTextbookFormulas)
{
    // A fixed seed keeps the history the same from run to run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::vector<DrawRecord> draws;
    // More than 208 draws, so the 92 oldest must stay out of every figure.
    for (int index = 0; index < 300; ++index) {
        std::array<std::uint8_t, 54> numbers;
        std::iota(numbers.begin(), numbers.end(), 1);
        std::shuffle(numbers.begin(), numbers.end(), random);
        DrawRecord draw;
        // Taking the front of a shuffled 1 to 54 gives seven different numbers, the seventh being
        // the bonus.
        std::copy_n(numbers.begin(), 7, draw.numbers.begin());
        draws.push_back(draw);
    }
    StartWith(draws);
    Click(id_RegressionAnalyses);

    for (int bonusButton : {id_BonusIncluded, id_BonusExcluded}) {
        Click(bonusButton);
        const int counted = bonusButton == id_BonusIncluded ? 7 : 6;
        for (int number = 1; number <= 54; ++number) {
            Test(number);
            for (int period = 1; period <= 5; ++period) {
                SCOPED_TRACE(testing::Message()
                             << "number " << number << ", period " << period << ", " << counted << " counted");
                const int first = PeriodFirstEntry[period];
                const double n = PeriodDraws[period];
                double sumX = 0, sumXX = 0, sumY = 0, sumXY = 0;
                for (int entry = first; entry <= 208; ++entry) {
                    // Entry 1 is index 92 and entry 208 is index 299, the newest draw.
                    const DrawRecord& draw = draws[300 - 209 + entry];
                    const bool hit = std::find(draw.numbers.begin(), draw.numbers.begin() + counted, number)
                        != draw.numbers.begin() + counted;
                    const double x = entry - first + 1;
                    sumX += x;
                    sumXX += x * x;
                    sumY += hit;
                    sumXY += hit ? x : 0;
                }
                // Never 0, since x takes at least 12 different values.
                const double spreadX = n * sumXX - sumX * sumX;
                const double spreadY = n * sumY - sumY * sumY;  // hits are 0 or 1: sum of squares = sum
                const double slope = (n * sumXY - sumX * sumY) / spreadX;

                EXPECT_NEAR(Shown(Factor(period)), slope * 1000, HalfUnit(2));
                EXPECT_NEAR(Shown(Frequency(period)), sumY / n * 100, HalfUnit(2));
                // The exact comparison holds because n and sumY are whole numbers; it also keeps
                // the division by zero out of the other branch.
                if (spreadY == 0) {
                    EXPECT_EQ(Correlation(period), "  --.---");
                } else {
                    const double r = (n * sumXY - sumX * sumY) / std::sqrt(spreadX * spreadY);
                    EXPECT_NEAR(Shown(Correlation(period)), r, HalfUnit(4));
                    EXPECT_NEAR(Shown(Determination(period)), r * r * 100, HalfUnit(3));
                }

                // The left end of the line, where no text or later line covers it. On an integer
                // boundary of 270 x the line's ends the truncation may come out one pixel apart.
                const double lineStart = sumY / n - slope * (n + 1) / 2;
                const double lineEnd = lineStart + n * slope;
                // The right end is fixed at 365 - 34 x (period + 1), and each end is truncated by
                // itself before the difference is taken. In the worked example of 5 that is 161 +
                // 93 - 36 = 218.
                const int leftY = 365 - 34 * (period + 1) + int(270 * lineEnd) - int(270 * lineStart);
                const auto onBoundary = [](double v) { return std::abs(v - std::round(v)) < 1e-9; };
                const int slack = onBoundary(270 * lineStart) || onBoundary(270 * lineEnd) ? 1 : 0;
                // Only left ends within rows 96 to 364, slack included, are looked for.
                if (leftY - slack > 95 && leftY + slack < 365) {
                    bool found = false;
                    for (int y = leftY - slack; y <= leftY + slack; ++y)
                        found = found || Pixel(3 * first + 6, y) == PeriodColour[period];
                    EXPECT_TRUE(found) << "left end at y " << leftY;
                }
            }
        }
    }
}

}  // namespace
