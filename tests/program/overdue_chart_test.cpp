// The 'OVERDUE' Chart: scores by segment with their divisors, the shift to a lowest score of 0,
// bars in steps of 4 pixels, the rating axis and equal scores.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"
#include "views/bar_chart.h"

#include <algorithm>
#include <array>

namespace {

using BarChart::BarX;

// The first entry of each segment of TwoYearWindow; in a history of exactly 208 draws, entry k
// is draw index k - 1.
constexpr int SegmentStart[7] = {0, 1, 105, 157, 183, 197, 209};

class OverdueTest : public ProgramTest {
protected:
    // How many pixels of number's bar stand in its column, counted up from its foot at y = 355.
    int BarPixels(int number)
    {
        int pixels = 0;
        while (pixels < 355 && Pixel(BarX(number), 355 - pixels) == DarkRed)
            ++pixels;
        return pixels;
    }
    int MagentaPixels(int y, int left, int right)
    {
        int pixels = 0;
        for (int x = left; x < right; ++x)
            pixels += Pixel(x, y) == Magenta;
        return pixels;
    }
};

// Groups of six numbers drawn together, every other draw missing (all zero).
std::vector<DrawRecord> GroupedDraws()
{
    std::vector<DrawRecord> draws(208);
    const auto put = [&](int entry, std::uint8_t first) {
        draws[entry - 1] = Draw(first, first + 1, first + 2, first + 3, first + 4, first + 5, 54);
    };
    for (int entry : {200, 201, 202})
        put(entry, 1);  // 1..6 three times in segment 5
    for (int entry : {203, 204})
        put(entry, 7);  // 7..12 twice in segment 5
    put(190, 13);  // 13..18 once in segment 4
    for (int entry : {10, 20, 30, 40})
        put(entry, 19);  // 19..24 four times in segment 1
    put(170, 25);  // 25..30 once in segment 3
    for (int entry : {120, 130})
        put(entry, 31);  // 31..36 twice in segment 2
    return draws;
}

TEST_F(OverdueTest, ScoresBySegmentWithHalfPeriodDivisorsShiftedToZero)
{
    StartWith(GroupedDraws());
    Click(id_OverdueChart);
    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(350, 5), "Excluded");
    // K = 1/9. Raw scores 15/9 less p x count / D[p]: 1..6 -0.8333 (3 / 6 in segment 5), the
    // lowest, so every score rises by 0.8333 and 37..54 stand highest at 2.5; the scale is
    // 331 / 2.5 = 132, and a bar is 4 x trunc(score x 33) pixels.
    const std::array<std::pair<int, int>, 7> expected{{
        {1, 0},  // the lowest: a stub only
        {7, 108},  // 2 / 6 in segment 5: 0.8333 x 33 = 27.5
        {13, 288},  // 1 / 13 in segment 4 (14 draws): 2.1923 x 33 = 72.3
        {19, 324},  // 4 / 104 in segment 1: 2.4615 x 33 = 81.2
        {25, 312},  // 1 / 26 in segment 3: 2.3846 x 33 = 78.7
        {31, 316},  // 2 / 52 in segment 2: 2.4231 x 33 = 79.96
        {37, 328},  // never drawn: 2.5 x 33 = 82.5
    }};
    for (const auto& [first, height] : expected)
        for (int number = first; number < first + 6; ++number)
            EXPECT_EQ(BarPixels(number), height == 0 ? 1 : height) << number;
    EXPECT_EQ(BarPixels(54), 328);
    // A dotted guide just over the top of a bar from the rating axis on, and none at a stub.
    EXPECT_GT(MagentaPixels(355 - 108 - 1, BarX(1) + 2, BarX(7)), 0);
    EXPECT_EQ(MagentaPixels(354, 45, BarX(54)), 0);
}

TEST_F(OverdueTest, IncludingBonusNumbersCountsSevenAndChangesTheExpectation)
{
    StartWith(GroupedDraws());
    Click(id_OverdueChart);
    EXPECT_EQ(TextStringAt(350, 5), "Included");
    // K = 7/54, and 54, the bonus number of every draw, is now the lowest: -2.7607. The highest,
    // 37..53, stand at 4.7051: scale 70, a bar 4 x trunc(score x 17.5) pixels.
    EXPECT_EQ(BarPixels(54), 1);
    EXPECT_EQ(BarPixels(1), 152);  // 2.2051 x 17.5 = 38.6
    EXPECT_EQ(BarPixels(7), 212);  // 3.0385 x 17.5 = 53.2
    EXPECT_EQ(BarPixels(13), 304);  // 4.3974 x 17.5 = 76.95
    EXPECT_EQ(BarPixels(37), 328);  // 4.7051 x 17.5 = 82.3
}

TEST_F(OverdueTest, RatingAxisRunsFromZeroToTenIn33PixelSteps)
{
    StartWith(GroupedDraws());
    Click(id_OverdueChart);
    for (int k = 0; k <= 10; ++k) {
        const DrawnText* label = TextAt(18, 347 - 33 * k);
        ASSERT_NE(label, nullptr) << k;
        EXPECT_EQ(label->text, k < 10 ? std::string(" ").append(std::to_string(k)) : "10");
        EXPECT_EQ(label->colour, Navy);
        if (k >= 1) {
            EXPECT_EQ(Pixel(36, 355 - 33 * k), Blue) << k;
            EXPECT_EQ(Pixel(38, 355 - 33 * k), Blue) << k;
        }
    }
    EXPECT_EQ(Pixel(37, 355), LightGrey);
    EXPECT_EQ(TextStringAt(235, 5), "Bonus Numbers:");
    // Labels: " 7" puts its blank above the digit.
    EXPECT_EQ(TextStringAt(BarChart::LabelX(7), 363), " ");
    EXPECT_EQ(TextStringAt(BarChart::LabelX(7), 376), "7");
}

// Draws from a segment's first entry on in which number n is drawn counts[n] times, six
// numbers a draw; the rest of the segment is missing draws. A number's drawings fall into
// different draws, as long as it has no more of them than there are draws.
void FillSegment(std::vector<DrawRecord>& draws, int segment, const std::array<int, 55>& counts)
{
    std::vector<std::uint8_t> drawings;
    for (int number = 1; number <= 54; ++number)
        drawings.insert(drawings.end(), std::size_t(counts[number]), std::uint8_t(number));
    const int drawCount = int(drawings.size()) / 6;
    ASSERT_EQ(drawings.size() % 6, 0u);
    ASSERT_LE(drawCount, SegmentStart[segment + 1] - SegmentStart[segment]);
    for (int t = 0; t < int(drawings.size()); ++t)
        draws[SegmentStart[segment] - 1 + t % drawCount][t / drawCount + 1] = drawings[std::size_t(t)];
    for (int d = 0; d < drawCount; ++d) {
        DrawRecord& draw = draws[SegmentStart[segment] - 1 + d];
        std::uint8_t bonus = 1;
        while (std::find(draw.numbers.begin(), draw.numbers.begin() + 6, bonus) != draw.numbers.begin() + 6)
            ++bonus;
        draw[7] = bonus;
    }
}

// A history in which numbers 1..split - 1 are drawn first[p] times in segment p, the rest
// second[p] times.
std::vector<DrawRecord> SegmentCounts(int split, std::array<int, 6> first, std::array<int, 6> second)
{
    std::vector<DrawRecord> draws(208);
    for (int segment = 1; segment <= 5; ++segment) {
        std::array<int, 55> counts{};
        for (int number = 1; number <= 54; ++number)
            counts[number] = number < split ? first[segment] : second[segment];
        FillSegment(draws, segment, counts);
    }
    return draws;
}

struct EqualScoresCase {
    const char* name;
    std::vector<DrawRecord> draws;
};

class OverdueEqualScoresTest : public OverdueTest, public testing::WithParamInterface<EqualScoresCase> {};

TEST_P(OverdueEqualScoresTest, DrawEveryBarAtHeightZero)
{
    StartWith(GetParam().draws);
    Click(id_OverdueChart);
    Click(id_BonusExcluded);
    for (int number = 1; number <= 54; ++number) {
        EXPECT_EQ(BarPixels(number), 1) << number;
        EXPECT_EQ(Pixel(BarX(number), 354), LightGrey) << number;
    }
    EXPECT_EQ(TextStringAt(18, 17), "10");
}

INSTANTIATE_TEST_SUITE_P(Cases, OverdueEqualScoresTest,
                         testing::Values(
                             // Each number 11, 5, 2, 1 and 1 times in the five segments.
                             EqualScoresCase{"EqualCounts", SegmentCounts(55, {0, 11, 5, 2, 1, 1}, {})},
                             // 0, 1, 2, 2, 1 and 4, 5, 3, 1, 1 times give the same score, which the arithmetic
                             // leaves one unit of the last binary place apart.
                             EqualScoresCase{"EqualScoresRoundedApart",
                                             SegmentCounts(7, {0, 0, 1, 2, 2, 1}, {0, 4, 5, 3, 1, 1})}),
                         [](const testing::TestParamInfo<EqualScoresCase>& info) { return info.param.name; });

}  // namespace
