// The Frequency Analyzer on crafted histories: counting, scale, label step and bars.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"
#include "views/bar_chart.h"

namespace {

using BarChart::BarX;

class FrequencyAnalyzerTest : public ProgramTest {
protected:
    // Twenty draws of 1..6 with the bonus 7: numbers 1..7 drawn 20 times, the rest never.
    void StartWithTwentyEqualDraws()
    {
        StartWith(std::vector<DrawRecord>(20, Draw(1, 2, 3, 4, 5, 6, 7)));
        Click(id_FrequencyAnalyses);
    }
    // The highest purple pixel of a bar's column: a bar of height h covers rows 356 - h to 355
    // (its end point is not drawn); a bar of height 0 is the stub at row 355.
    int BarTop(int n)
    {
        int y = 355;
        while (y > 0 && Pixel(BarX(n), y - 1) == Purple)
            --y;
        return y;
    }
};

TEST_F(FrequencyAnalyzerTest, ScalesTheHighestCountToTheChartHeight)
{
    StartWithTwentyEqualDraws();
    // Range 20: scale 331 / 20 = 16 pixels a count, labels every 2 counts.
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(BarTop(n), 356 - 20 * 16) << n;
    for (int n = 8; n <= 54; ++n)
        EXPECT_EQ(BarTop(n), 355) << n;  // only the one-pixel stub
    EXPECT_EQ(TextStringAt(8, 350), "  0");
    EXPECT_EQ(TextStringAt(8, 347 - 32), "  2");
    EXPECT_EQ(TextStringAt(8, 347 - 320), " 20");
    EXPECT_EQ(TextAt(8, 347 - 16), nullptr);  // an odd count has no label
    EXPECT_EQ(Pixel(35, 355 - 32), Purple);  // long tick at a label
    EXPECT_NE(Pixel(35, 355 - 16), Purple);  // short tick elsewhere
    EXPECT_EQ(Pixel(37, 355 - 16), Purple);
    // A dotted guide from the axis to the top of each bar above the least count.
    EXPECT_EQ(Pixel(41, 355 - 320), Magenta);
    EXPECT_NE(Pixel(42, 355 - 320), Magenta);
    EXPECT_EQ(TextStringAt(450, 5), "Past 2 Years (208 Draws)");
    EXPECT_EQ(TextStringAt(265, 5), "Included");
}

TEST_F(FrequencyAnalyzerTest, BonusNumbersAndPeriodsChangeTheCount)
{
    StartWithTwentyEqualDraws();
    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(265, 5), "Excluded");
    EXPECT_EQ(BarTop(6), 356 - 20 * 16);
    EXPECT_EQ(BarTop(7), 355);

    Choose(cm_PastSixWeeks);
    // Twelve draws: range 12, scale 27, every count labelled.
    EXPECT_EQ(TextStringAt(450, 5), "Past 6 Weeks (12 Draws)");
    EXPECT_EQ(BarTop(1), 356 - 12 * 27);
    EXPECT_EQ(TextStringAt(8, 347 - 27), "  1");
    EXPECT_EQ(TextStringAt(8, 347 - 12 * 27), " 12");
}

TEST_F(FrequencyAnalyzerTest, EqualCountsDrawEveryBarAtTheBaseLine)
{
    // Nine draws holding every number once among their regular numbers.
    std::vector<DrawRecord> draws;
    for (std::uint8_t first = 1; first <= 49; first += 6)
        draws.push_back(Draw(first, first + 1, first + 2, first + 3, first + 4, first + 5, first == 1 ? 54 : 1));
    StartWith(draws);
    Click(id_FrequencyAnalyses);
    Click(id_BonusExcluded);
    for (int n = 1; n <= 54; ++n)
        EXPECT_EQ(BarTop(n), 355) << n;
    EXPECT_EQ(TextStringAt(8, 350), "  1");
}

TEST_F(FrequencyAnalyzerTest, MissingDrawsCountForNothing)
{
    std::vector<DrawRecord> draws(20, Draw(1, 2, 3, 4, 5, 6, 7));
    for (int i = 0; i < 20; i += 4)
        draws[i] = DrawRecord{};
    StartWith(draws);
    Click(id_FrequencyAnalyses);
    // Fifteen draws counted: range 15, scale 22.
    EXPECT_EQ(BarTop(1), 356 - 15 * 22);
    EXPECT_EQ(BarTop(8), 355);
    EXPECT_EQ(TextStringAt(8, 350), "  0");
}

}  // namespace
