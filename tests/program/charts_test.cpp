// The Frequency Chart and the Trend Graph on crafted histories, opened from their date views.

#include "framework/colours.h"
#include "framework/ids.h"
#include "history/draw_calendar.h"
#include "support/program_fixture.h"
#include "views/bar_chart.h"

#include <algorithm>
#include <vector>

namespace {

class ChartsTest : public ProgramTest {
protected:
    void OpenChartOn(int selectedDraw)
    {
        Click(id_FrequencyChart);
        Click(id_FirstDraw);
        for (int step = 0; step < selectedDraw; ++step)
            Click(id_OneDrawAhead);
        Click(id_OpenSubView);
        ASSERT_EQ(ViewState, 11);
    }
    void OpenGraphFrom(int selectedDraw)
    {
        Click(id_Archives);
        for (int step = 0; step < selectedDraw; ++step)
            Click(id_OneDrawAhead);
        Click(id_OpenSubView);
        ASSERT_EQ(ViewState, 12);
    }
    void OpenGraphOnLastDraw()
    {
        Click(id_Archives);
        Click(id_LastDraw);
        Click(id_OpenSubView);
        ASSERT_EQ(ViewState, 12);
    }
    bool IsRed(int x, int y) { return Pixel(x, y) == Red; }
};

// Nine draws that hold each number once among their regular numbers.
std::vector<DrawRecord> EveryNumberOnce()
{
    std::vector<DrawRecord> draws;
    for (int d = 0; d < 9; ++d) {
        const auto n = [d](int k) { return std::uint8_t(6 * d + k); };
        draws.push_back(Draw(n(1), n(2), n(3), n(4), n(5), n(6), std::uint8_t(d == 8 ? 1 : 54)));
    }
    return draws;
}

TEST_F(ChartsTest, ChartOfTheFirstDrawAlone)
{
    StartWith({Draw(3, 9, 17, 25, 33, 41, 50), Draw(1, 2, 4, 5, 6, 7, 8)});
    OpenChartOn(0);
    EXPECT_EQ(TextStringAt(51, 395), "Wednesday June 3, 1987");
    EXPECT_EQ(TextStringAt(51, 415), "Wednesday June  3, 1987       (1 Draw)");
    EXPECT_EQ(TextStringAt(440, 5), "Included");
    // One tick, labelled 1, 331 pixels above the base line labelled 0.
    EXPECT_EQ(TextStringAt(3, 355), "   0");
    EXPECT_EQ(TextStringAt(3, 16), "   1");
    EXPECT_EQ(Pixel(36, 24), Purple);
    for (int n : {3, 9, 50}) {
        const int x = BarChart::BarX(n);
        EXPECT_EQ(Pixel(x, 25), Purple) << n;
        EXPECT_NE(Pixel(x, 24), Purple) << n;
    }
    // A number of count 0 stands on the base line as a one-pixel stub.
    EXPECT_EQ(Pixel(BarChart::BarX(4), 355), Purple);
    EXPECT_EQ(Pixel(BarChart::BarX(4), 354), LightGrey);

    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(440, 5), "Excluded");
    EXPECT_EQ(Pixel(BarChart::BarX(50), 354), LightGrey);
    EXPECT_EQ(Pixel(BarChart::BarX(41), 25), Purple);
}

TEST_F(ChartsTest, EqualCountsDrawEveryBarAtTheBaseLine)
{
    StartWith(EveryNumberOnce());
    Click(id_FrequencyChart);
    Click(id_OpenSubView);
    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(3, 355), "   1");
    for (int n = 1; n <= 54; ++n) {
        EXPECT_EQ(Pixel(BarChart::BarX(n), 355), Purple) << n;
        EXPECT_EQ(Pixel(BarChart::BarX(n), 354), LightGrey) << n;
    }
    // No guide lines either.
    for (int x = 41; x < 600; ++x)
        ASSERT_NE(Pixel(x, 354), Magenta) << x;

    // With the bonus numbers, 1 and 54 are drawn more often; the base line stays at count 1.
    Click(id_BonusIncluded);
    EXPECT_EQ(TextStringAt(3, 355), "   1");
    EXPECT_EQ(Pixel(BarChart::BarX(2), 354), LightGrey);
    EXPECT_EQ(Pixel(BarChart::BarX(54), 354), Purple);
}

TEST_F(ChartsTest, TheChartScaleHasAFloorOfATenth)
{
    // Counts of 4000 beside counts of 0 would give 331 / 4000 pixels per drawing.
    StartWith(std::vector<DrawRecord>(4000, Draw(1, 2, 3, 4, 5, 6, 7)));
    Click(id_FrequencyChart);
    Click(id_OpenSubView);
    // A scale of 0.1 labels every 161st count; the ticks accumulate 0.1 pixels per count.
    EXPECT_EQ(TextStringAt(3, 347 - 16), " 161");
    EXPECT_EQ(TextStringAt(3, 347 - 32), " 322");
    EXPECT_EQ(TextStringAt(3, 347 - 322), "3220");
    // Twenty labelled ticks up to 334 pixels, and the base line's label.
    EXPECT_EQ(std::count_if(Texts().begin(), Texts().end(), [](const DrawnText& text) { return text.x == 3; }), 21);
    EXPECT_EQ(TextStringAt(3, 355), "   0");
    // The bars of 4000 drawings rise 400 pixels, past the top of the chart.
    EXPECT_EQ(Pixel(BarChart::BarX(1), 5), Purple);
    EXPECT_EQ(Pixel(BarChart::BarX(8), 354), LightGrey);
}

TEST_F(ChartsTest, GraphOfTheLastDrawAlone)
{
    const struct {
        const char* name;
        DrawRecord last;
        bool bonusIncluded;
        int lowestRedRow;  // in column 9; 0: the line only sinks
    } cases[] = {
        {"not drawn", Draw(2, 3, 4, 5, 6, 7, 8), true, 0},
        {"drawn, six numbers count", Draw(1, 3, 4, 5, 6, 7, 8), false, 213},
        {"drawn, seven numbers count", Draw(2, 3, 4, 5, 6, 7, 1), true, 214},
    };
    for (const auto& graph : cases) {
        SCOPED_TRACE(graph.name);
        StartWith({Draw(9, 10, 11, 12, 13, 14, 15), graph.last});
        OpenGraphOnLastDraw();
        if (!graph.bonusIncluded)
            Click(id_BonusExcluded);
        EXPECT_EQ(TextStringAt(10, 5), "1 Draw");
        EXPECT_EQ(TextStringAt(140, 5), "Saturday June  6, 1987");
        EXPECT_EQ(TextStringAt(140, 20), "Saturday  June  6, 1987");
        EXPECT_EQ(TextStringAt(610, 5), " 1");
        EXPECT_TRUE(IsRed(7, 220));
        if (graph.lowestRedRow) {
            EXPECT_TRUE(IsRed(9, graph.lowestRedRow));
            EXPECT_FALSE(IsRed(9, graph.lowestRedRow - 1));
        } else {
            EXPECT_FALSE(IsRed(9, 214));
            EXPECT_TRUE(IsRed(7, 221));
        }
    }
}

TEST_F(ChartsTest, TheTrendLineLeavesTheGridAndStopsAtTheLastDraw)
{
    // Number 1 is never drawn: the line sinks a pixel a draw, below the grid's last line at 382.
    StartWith(std::vector<DrawRecord>(220, Draw(2, 3, 4, 5, 6, 7, 8)));
    OpenGraphFrom(10);
    EXPECT_EQ(TextStringAt(10, 5), "210  Draws");
    EXPECT_EQ(TextStringAt(140, 5), Calendar::DateText(10));
    EXPECT_EQ(Calendar::DateText(219), "Saturday July  8, 1989");
    EXPECT_EQ(TextStringAt(140, 20), "Saturday  July  8, 1989");
    EXPECT_TRUE(IsRed(7 + 200, 220 + 200));
    // The last segment starts at x = 216 and ends, undrawn, at 217.
    EXPECT_TRUE(IsRed(7 + 209, 220 + 209));
    for (int y = 200; y < 437; ++y)
        ASSERT_FALSE(IsRed(7 + 212, y)) << y;
}

TEST_F(ChartsTest, SpansBeyond600DrawsGraph600)
{
    StartWith(std::vector<DrawRecord>(700, Draw(2, 3, 4, 5, 6, 7, 8)));
    OpenGraphFrom(0);
    EXPECT_EQ(TextStringAt(10, 5), "600  Draws");
    EXPECT_EQ(TextStringAt(140, 20), "Saturday  February 27, 1993");
    EXPECT_EQ(Calendar::DateText(599), "Saturday February 27, 1993");
    // 600 misses end 600 pixels down, far below the window.
    EXPECT_TRUE(IsRed(7 + 210, 220 + 210));
}

TEST_F(ChartsTest, TheBonusModeDecidesWhatCountsAndTheHitStep)
{
    // Number 1 is the bonus number of every draw.
    StartWith(std::vector<DrawRecord>(100, Draw(2, 3, 4, 5, 6, 7, 1)));
    OpenGraphFrom(0);
    // Counted: each draw lifts the line by 54/7 - 1 pixels, 30 draws to 220 - 201.4.
    EXPECT_TRUE(IsRed(37, 18));
    EXPECT_FALSE(IsRed(37, 250));
    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(140, 35), "Excluded");
    // Not counted: each draw is a miss.
    EXPECT_TRUE(IsRed(37, 250));
    EXPECT_FALSE(IsRed(37, 18));
    // Another number, drawn in none.
    Click(id_NumberUp);
    EXPECT_EQ(TextStringAt(610, 5), " 2");
    Click(id_ExitSubView);
    EXPECT_EQ(ViewState, 8);
}

}  // namespace
