// The Conjunction Analyzer: the pick by mouse press, the counts of draws together with the
// tested number, and the bars.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"
#include "views/bar_chart.h"

namespace {

constexpr DrawRecord Filler{{40, 41, 42, 43, 44, 45, 46}};

using BarChart::BarX;

class ConjunctionTest : public ProgramTest {
protected:
    // In the past 6 weeks (entries 197..208 of a history of 208 draws) 20 is drawn twice
    // and once more as the bonus number only; 4 is drawn once, 50 never.
    void StartWithCraftedDraws()
    {
        std::vector<DrawRecord> draws(208, Filler);
        draws[200 - 1] = Draw(20, 1, 2, 3, 4, 5, 6);
        draws[205 - 1] = Draw(20, 1, 2, 7, 8, 9, 10);
        draws[206 - 1] = Draw(1, 2, 3, 11, 12, 13, 20);
        draws[100 - 1] = Draw(20, 1, 30, 31, 32, 33, 34);
        StartWith(draws);
        Click(id_ConjunctionAnalyses);
    }
    void Pick(int number) { LeftPress(BarX(number), 200); }

    std::string DrawnCount() { return TextStringAt(558, 5); }
    std::string Times() { return TextStringAt(590, 5); }
    // How many pixels of a bar stand in its column, counted up from the foot at y = 355.
    int BarPixels(int number, Colour colour)
    {
        int pixels = 0;
        while (pixels < 355 && Pixel(BarX(number), 355 - pixels) == colour)
            ++pixels;
        return pixels;
    }
};

TEST_F(ConjunctionTest, CountsTheDrawsTogetherWithTheTestedNumber)
{
    StartWithCraftedDraws();
    Pick(20);
    Choose(cm_PastSixWeeks);
    EXPECT_EQ(TestedNumber, 20);
    EXPECT_EQ(TextStringAt(230, 5), "Past 6 Weeks - 12 Draws");
    EXPECT_EQ(TextStringAt(480, 5), "20");
    EXPECT_EQ(DrawnCount(), "  3");
    EXPECT_EQ(Times(), "Times");
    EXPECT_EQ(TextAt(255, 363)->colour, Yellow);
    EXPECT_EQ(TextAt(255, 376)->colour, Yellow);
    EXPECT_EQ(TextAt(265, 363)->colour, DarkRed);

    // Counts 3 for 1 and 2, 2 for 3, 1 for 4..13, 0 for the rest: scale 317 / 3 = 105.
    EXPECT_EQ(BarPixels(1, Navy), 315);
    EXPECT_EQ(BarPixels(2, Navy), 315);
    EXPECT_EQ(BarPixels(3, Navy), 210);
    EXPECT_EQ(BarPixels(13, Navy), 105);
    EXPECT_EQ(BarPixels(14, Navy), 1);  // the least count: a stub without a guide
    EXPECT_EQ(Pixel(BarX(14) - 5, 354), LightGrey);
    EXPECT_EQ(TextStringAt(8, 348), "  0");
    // The tested number's column stays empty up to the texts at the top.
    EXPECT_GE(BarPixels(20, LightGrey), 330);
}

TEST_F(ConjunctionTest, WithBonusNumbersExcludedOnlyRegularDrawingsCount)
{
    StartWithCraftedDraws();
    Pick(20);
    Choose(cm_PastSixWeeks);
    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(160, 5), "Excluded");
    // Draw 206 holds 20 only as its bonus number, and the bonus numbers 6 and 10 of the
    // counted draws are not counted either: scale 317 / 2 = 158.
    EXPECT_EQ(DrawnCount(), "  2");
    EXPECT_EQ(BarPixels(1, Navy), 316);
    EXPECT_EQ(BarPixels(3, Navy), 158);
    EXPECT_EQ(BarPixels(6, Navy), 1);
    EXPECT_EQ(BarPixels(10, Navy), 1);
    EXPECT_EQ(BarPixels(11, Navy), 1);
}

TEST_F(ConjunctionTest, ADrawnCountOfOneReadsTimeAndOfZeroTimes)
{
    StartWithCraftedDraws();
    Choose(cm_PastSixWeeks);
    Pick(4);
    EXPECT_EQ(DrawnCount(), "  1");
    EXPECT_EQ(Times(), "Time");

    // Never drawn: every count is 0, so the scale is 317 with one label, 1, at the top.
    Pick(50);
    EXPECT_EQ(DrawnCount(), "  0");
    EXPECT_EQ(Times(), "Times");
    EXPECT_EQ(TextStringAt(8, 347 - 317), "  1");
    EXPECT_EQ(TextStringAt(8, 348), "  0");
    EXPECT_EQ(Pixel(38, 355 - 317), Purple);
    for (int number = 1; number <= 54; ++number) {
        if (number != 50) {
            EXPECT_EQ(BarPixels(number, Navy), 1) << number;
        }
    }
}

TEST_F(ConjunctionTest, APickSurvivesChangesOfPeriodAndBonusModeAndCarriesOver)
{
    StartWithCraftedDraws();
    Pick(20);
    EXPECT_EQ(TestedNumber, 20);
    Choose(cm_PastThreeMonths);
    EXPECT_EQ(TestedNumber, 20);
    Click(id_BonusExcluded);
    EXPECT_EQ(TestedNumber, 20);
    EXPECT_EQ(TextStringAt(480, 5), "20");

    Click(id_ExitView);
    Click(id_RegressionAnalyses);
    EXPECT_EQ(TextStringAt(610, 3), "20");
    EXPECT_EQ(TextStringAt(350, 3), "Excluded");
    Click(id_ExitView);
    Click(id_ConjunctionAnalyses);
    EXPECT_EQ(TextStringAt(480, 5), "20");
    EXPECT_EQ(TextStringAt(230, 5), "Past 2 Years - 208 Draws");
}

struct PressCase {
    int x;
    int y;
    int picked;  // 0: the press is ignored
};

class ConjunctionPressTest : public ConjunctionTest, public testing::WithParamInterface<PressCase> {};

TEST_P(ConjunctionPressTest, PicksInsideTheStripsAndIgnoresPressesOutside)
{
    const PressCase& press = GetParam();
    StartWithCraftedDraws();
    TestedNumber = 9;
    // Changed behind the view's back: only a repaint shows it.
    BonusMode = 6;
    LeftPress(press.x, press.y);
    if (press.picked) {
        EXPECT_EQ(TestedNumber, press.picked);
        EXPECT_EQ(TextStringAt(160, 5), "Excluded");
    } else {
        EXPECT_EQ(TestedNumber, 9);
        EXPECT_EQ(PickX, 1000);
        EXPECT_EQ(TextStringAt(160, 5), "Included");
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, ConjunctionPressTest,
                         testing::Values(PressCase{65, 200, 1}, PressCase{74, 200, 1}, PressCase{75, 200, 2},
                                         PressCase{604, 200, 54}, PressCase{335, 31, 28}, PressCase{335, 392, 28},
                                         PressCase{64, 200, 0}, PressCase{605, 200, 0}, PressCase{335, 30, 0},
                                         PressCase{335, 393, 0}, PressCase{20, 420, 0}));

TEST_F(ConjunctionTest, EqualCountsDrawEveryBarAtHeightZero)
{
    // 54 in 53 draws, each with six of the others in turn, so that every other number is drawn
    // together with 54 six times, five times without the bonus numbers.
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 53; ++i) {
        DrawRecord draw;
        draw[1] = 54;
        for (int k = 2; k <= 7; ++k)
            draw[k] = std::uint8_t((i + k - 2) % 53 + 1);
        draws.push_back(draw);
    }
    StartWith(draws);
    Click(id_ConjunctionAnalyses);
    Pick(54);
    for (int bonusButton : {id_BonusIncluded, id_BonusExcluded}) {
        Click(bonusButton);
        SCOPED_TRACE(bonusButton);
        EXPECT_EQ(DrawnCount(), " 53");
        EXPECT_EQ(TextStringAt(8, 348), bonusButton == id_BonusIncluded ? "  6" : "  5");
        for (int number = 1; number <= 53; ++number)
            EXPECT_EQ(BarPixels(number, Navy), 1) << number;
        EXPECT_EQ(Pixel(BarX(53) - 5, 354), LightGrey);
    }
}

}  // namespace
