// The Skipping Habit Table: skips measured over the whole history, the running skip, the
// "99 or more" cell, and the table redrawn in place on every change of selection.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"
#include "views/skipping_habit_table.h"

#include <map>
#include <numeric>

namespace {

const DrawRecord Without = Draw(40, 41, 42, 43, 44, 45, 46);
const DrawRecord Regular = Draw(40, 41, 1, 43, 44, 45, 46);
const DrawRecord Bonus = Draw(40, 41, 42, 43, 44, 45, 1);

// count draws without number 1, with the given draws at their indices.
std::vector<DrawRecord> History(int count, const std::map<int, DrawRecord>& drawings)
{
    std::vector<DrawRecord> draws(count, Without);
    for (const auto& [index, draw] : drawings)
        draws[index] = draw;
    return draws;
}

struct SkipCase {
    const char* name;
    std::vector<DrawRecord> draws;
    int timePeriod;
    int bonusMode;
    std::map<int, int> counts;  // the cells that are not 0
};

void PrintTo(const SkipCase& c, std::ostream* out) { *out << c.name; }

class SkipCountsTest : public testing::TestWithParam<SkipCase> {};

TEST_P(SkipCountsTest, CountsTheSkipsOfNumber1)
{
    const SkipCase& c = GetParam();
    InstallHistory(c.draws);
    BuildTwoYearWindow();
    TestedNumber = 1;
    TimePeriod = std::int16_t(c.timePeriod);
    BonusMode = std::int16_t(c.bonusMode);
    std::array<std::int16_t, 100> expected{};
    for (const auto& [skip, count] : c.counts)
        expected[skip] = std::int16_t(count);
    EXPECT_EQ(CountSkips(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, SkipCountsTest,
    testing::Values(
        SkipCase{"ConsecutiveDrawsSkip0", History(4, {{1, Regular}, {2, Regular}}), 6, 7, {{0, 1}, {1, 2}}},
        SkipCase{"DrawnInTheLastDrawNoRunningSkip", History(3, {{2, Regular}}), 6, 7, {{2, 1}}},
        SkipCase{"NotDrawnInTheLastDrawRunningSkip", History(6, {{2, Regular}}), 6, 7, {{2, 1}, {3, 1}}},
        SkipCase{"RunningSkipWhateverThePeriod", History(30, {{0, Regular}}), 5, 7, {{29, 1}}},
        SkipCase{"SkipBegunBeforeThePeriod", History(30, {{5, Regular}, {25, Regular}}), 5, 7, {{19, 1}, {4, 1}}},
        SkipCase{"Skip98", History(150, {{98, Regular}}), 6, 7, {{98, 1}, {51, 1}}},
        SkipCase{"Skip99OrMore", History(150, {{99, Regular}, {140, Regular}}), 6, 7, {{99, 1}, {40, 1}, {9, 1}}},
        SkipCase{"NeverDrawnShortHistory", History(20, {}), 6, 7, {{20, 1}}},
        SkipCase{"NeverDrawn", History(150, {}), 1, 7, {{99, 1}}},
        SkipCase{"BonusIncludedEndsASkip", History(5, {{1, Bonus}, {3, Regular}}), 6, 7, {{1, 3}}},
        SkipCase{"BonusExcluded", History(5, {{1, Bonus}, {3, Regular}}), 6, 6, {{3, 1}, {1, 1}}},
        SkipCase{"ANumberTwiceInADrawIsOneDrawing", History(3, {{1, Draw(1, 41, 1, 43, 44, 45, 1)}}), 6, 7, {{1, 2}}}),
    [](const testing::TestParamInfo<SkipCase>& info) { return std::string(info.param.name); });

// Over the last 12 draws the skips that end there are the drawings there, and the running skip
// adds one when the number missed the last draw.
TEST(SkipCountsSumTest, SixWeeksCountsAreTheDrawingsPlusTheRunningSkip)
{
    InstallBuiltInHistory();
    BuildTwoYearWindow();
    TimePeriod = 5;
    for (BonusMode = 6; BonusMode <= 7; ++BonusMode)
        for (TestedNumber = 1; TestedNumber <= 54; ++TestedNumber) {
            const auto holds = [](const DrawRecord& draw) {
                for (int j = 1; j <= BonusMode; ++j)
                    if (draw[j] == TestedNumber)
                        return true;
                return false;
            };
            int drawings = 0;
            for (int i = DrawCount - 12; i < DrawCount; ++i)
                drawings += holds(DrawArchive[i]);
            const int running = holds(DrawArchive[DrawCount - 1]) ? 0 : 1;
            const auto counts = CountSkips();
            EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), drawings + running)
                << "number " << TestedNumber << ", bonus mode " << BonusMode;
        }
}

class SkippingTableTest : public ProgramTest {};

int CellX(int skip) { return 40 * (skip % 10) + 147; }
int CellY(int skip) { return 30 * (skip / 10) + 70; }

TEST_F(SkippingTableTest, EveryChangeRedrawsTheTableInPlace)
{
    // Skips of 5 and 19 draws, and 4 still running: only the last two end in the last 12 draws.
    StartWith(History(30, {{5, Regular}, {25, Regular}}));
    Click(id_SkippingTable);
    EXPECT_EQ(TimePeriod, 1);
    for (const int skip : {4, 5, 19}) {
        EXPECT_EQ(TextStringAt(CellX(skip), CellY(skip)), "  1") << skip;
        EXPECT_EQ(TextAt(CellX(skip), CellY(skip))->colour, Purple);
    }
    EXPECT_EQ(TextStringAt(610, 7), " 1  ");
    EXPECT_EQ(TextStringAt(350, 372), "Included ");

    Choose(cm_PastSixWeeks);
    EXPECT_EQ(TextStringAt(240, 7), "  Past 6 Weeks - 12 draws         ");
    // The figure of the cell that emptied is wiped, all of it.
    for (int y = CellY(5); y < CellY(5) + 14; ++y)
        for (int x = CellX(5); x < CellX(5) + 25; ++x)
            ASSERT_NE(Pixel(x, y), Purple) << x << ", " << y;
    EXPECT_EQ(TextStringAt(CellX(19), CellY(19)), "  1");

    Choose(cm_SinceFirstDraw);
    const DrawnText* drawCount = TextAt(200, 7);
    ASSERT_NE(drawCount, nullptr);
    EXPECT_EQ(drawCount->text, "30");
    EXPECT_EQ(drawCount->colour, Yellow);
    EXPECT_EQ(TextStringAt(240, 7), "  Draws since June 3, 1987");

    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(350, 372), "Excluded");
    Click(id_NumberDown);
    EXPECT_EQ(TextStringAt(610, 7), "54  ");

    // Paint ran once, at opening; every change drew over it.
    EXPECT_EQ(TextsDrawnAt(240, 7), 5);
}

}  // namespace
