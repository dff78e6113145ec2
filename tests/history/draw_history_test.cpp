/*
 * Checks the draw store, which keeps one history in three global forms: the archive by draw index,
 * a ring of the last 208 draws, and a window of the same draws in order, oldest first, with a
 * blank entry 209 for the next draw. Installing a history fills the store and BuildTwoYearWindow
 * then lays out the window, whereas SaveDraw brings the three up to date by itself. The tests keep
 * a plain vector beside the store, make the same change to both, and let ExpectStoreConsistent
 * compare them. As the store is global, a test installs its own history before it looks at
 * anything but the constant tables.
 */
#include "history/draw_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "history/builtin_history.h"

namespace {

// Record of draw index i: unique per index and never all zero (the store does not look at the numbers).
DrawRecord CraftedDraw(int index)
{
    // Index 300 gives 44 and 1 as its first two numbers, since 300 = 1 × 256 + 44. The fixed 1 to
    // 5 behind them keep draw 0 from looking like a missing draw.
    return DrawRecord{{static_cast<std::uint8_t>(index % 256), static_cast<std::uint8_t>(index / 256), 1, 2, 3, 4, 5}};
}

std::vector<DrawRecord> CraftedHistory(int count)
{
    std::vector<DrawRecord> draws;
    for (int index = 0; index < count; ++index)
        draws.push_back(CraftedDraw(index));
    return draws;
}

// Both calls are needed, in this order: the window shows the installed history once it has been
// built from it.
void UseHistory(const std::vector<DrawRecord>& draws)
{
    InstallHistory(draws);
    BuildTwoYearWindow();
}

const DrawRecord NewDraw{{1, 2, 3, 4, 5, 6, 7}};

// Every relation between the ring, the archive and the window that readers rely on.
void ExpectStoreConsistent(const std::vector<DrawRecord>& draws)
{
    const int count = static_cast<int>(draws.size());
    // ASSERT leaves this helper alone, not the test that called it, so that test goes on after a
    // failure here.
    ASSERT_EQ(DrawCount, count);
    // The position runs from 1 to 208, not from 0: 1015 draws are 4 × 208 + 183, and exactly 208
    // draws are position 208 with 0 wraps.
    EXPECT_EQ(RingWraps() * RingSlots + RingPosition(), count);
    EXPECT_GE(RingPosition(), 1);
    EXPECT_LE(RingPosition(), RingSlots);
    for (int index = 0; index < MaxDrawCount; ++index) {
        // Archive places past the last draw have to be blank, also when a longer history was
        // installed before.
        ASSERT_EQ(DrawArchive[index], index < count ? draws[index] : DrawRecord{}) << "draw " << index;
    }
    for (int entry = 1; entry <= RingSlots; ++entry) {
        // The newest draw is at entry 208 whatever the length. With 1015 draws entry 1 is draw
        // 807; with 5 draws entry 204 is draw 0 and the entries before it are blank.
        const int index = count - 209 + entry;
        ASSERT_EQ(TwoYearWindow[entry], index >= 0 ? draws[index] : DrawRecord{}) << "entry " << entry;
        if (index >= 0) {
            // Draw 1014 lies in slot 1014 % 208 + 1 = 183, which is also the ring position after
            // 1015 draws.
            ASSERT_EQ(TwoYearRing[index % RingSlots + 1], draws[index]) << "draw " << index;
        }
    }
    EXPECT_TRUE(TwoYearWindow[209].IsMissing());
}

class DrawHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed anew before each test of this fixture, because the saves of one test change
        // the global store.
        InstallBuiltInHistory();
        BuildTwoYearWindow();
    }
};

TEST_F(DrawHistoryTest, BuiltInHistoryHoldsItsLastTwoYearsInRingArchiveAndWindow)
{
    EXPECT_EQ(DrawCount, 1015);
    EXPECT_EQ(RingPosition(), 183);
    EXPECT_EQ(RingWraps(), 4);
    EXPECT_EQ(TwoYearWindow[1], DrawArchive[807]);
    EXPECT_EQ(TwoYearWindow[208], DrawArchive[1014]);
    EXPECT_EQ(TwoYearWindow[1], TwoYearRing[184]);  // the copy starts at the slot after the newest draw
    ExpectStoreConsistent(std::vector<DrawRecord>(std::begin(BuiltInArchive), std::end(BuiltInArchive)));
}

TEST_F(DrawHistoryTest, BuiltInHistoryHoldsTheNamedRecords)
{
    const struct {
        int index;
        DrawRecord record;
    } named[] = {
        {0, {{7, 23, 24, 27, 28, 30, 46}}},     {380, {}},
        {385, {{43, 44, 15, 52, 51, 12, 28}}},  {517, {{14, 42, 44, 30, 9, 32, 7}}},
        {652, {{2, 10, 18, 19, 43, 15, 26}}},   {795, {{11, 38, 51, 48, 35, 19, 7}}},
        {1014, {{15, 28, 38, 39, 40, 48, 29}}},
    };
    for (const auto& [index, record] : named)
        EXPECT_EQ(DrawArchive[index], record) << "draw " << index;
    EXPECT_TRUE(DrawArchive[380].IsMissing());
}

TEST_F(DrawHistoryTest, EveryOtherBuiltInRecordIsASortedValidDraw)
{
    for (int index = 0; index < DrawCount; ++index) {
        // 380 is a missing draw and has no numbers to check; the other four hold their regular
        // numbers unsorted, as the test above lists them.
        if (index == 380 || index == 385 || index == 517 || index == 652 || index == 795)
            continue;
        const DrawRecord& draw = DrawArchive[index];
        // 55 places let the numbers 1 to 54 index directly; the range checks come first so that no
        // other number reaches the vector.
        std::vector<int> seen(55, 0);
        for (int position = 1; position <= 7; ++position) {
            ASSERT_GE(draw[position], 1) << "draw " << index;
            ASSERT_LE(draw[position], 54) << "draw " << index;
            ASSERT_EQ(++seen[draw[position]], 1) << "draw " << index;
        }
        // The bonus number, the seventh, is left out of the order: draw 1014 ends in 48, 29.
        ASSERT_TRUE(std::is_sorted(draw.numbers.begin(), draw.numbers.begin() + 6)) << "draw " << index;
    }
}

TEST(DrawHistoryInstallTest, HistoriesOfAnyServedLengthKeepTheStoreConsistent)
{
    // 5: entries before draw 0 stay blank; 208/209: the ring exactly full and one past it.
    for (const int count : {1, 5, 207, 208, 209, 416, 417, 1015, MaxDrawCount}) {
        SCOPED_TRACE(count);
        const std::vector<DrawRecord> draws = CraftedHistory(count);
        UseHistory(draws);
        ExpectStoreConsistent(draws);
    }
}

TEST(DrawHistoryInstallTest, FiveDrawsFillTheLastFiveWindowEntries)
{
    UseHistory(CraftedHistory(5));
    EXPECT_EQ(RingPosition(), 5);
    EXPECT_EQ(RingWraps(), 0);
    EXPECT_TRUE(TwoYearWindow[203].IsMissing());
    EXPECT_EQ(TwoYearWindow[204], CraftedDraw(0));
    EXPECT_EQ(TwoYearWindow[208], CraftedDraw(4));
}

TEST(DrawHistoryInstallTest, AHistoryOfNoDrawsOrTooManyIsRefused)
{
    const std::vector<DrawRecord> draws = CraftedHistory(5);
    UseHistory(draws);
    InstallHistory({});
    InstallHistory(CraftedHistory(MaxDrawCount + 1));
    // Built again after the refusals, so that a ring changed by either of them would show in the
    // window too.
    BuildTwoYearWindow();
    ExpectStoreConsistent(draws);
}

TEST_F(DrawHistoryTest, SavingAnEntryReplacesThatDrawEverywhere)
{
    std::vector<DrawRecord> draws(std::begin(BuiltInArchive), std::end(BuiltInArchive));
    for (const int entrySlot : {1, 100, 208}) {
        SCOPED_TRACE(entrySlot);
        ASSERT_TRUE(SaveDraw(entrySlot, NewDraw));
        // Entry e is draw 1015 - 209 + e, so the slots 1, 100 and 208 correct the draws 807, 906
        // and 1014.
        draws[806 + entrySlot] = NewDraw;
        EXPECT_EQ(TwoYearWindow[entrySlot], NewDraw);
        ExpectStoreConsistent(draws);
    }
}

TEST_F(DrawHistoryTest, SavingTheBlankEntryAppendsTheNextDraw)
{
    std::vector<DrawRecord> draws(std::begin(BuiltInArchive), std::end(BuiltInArchive));
    ASSERT_TRUE(SaveDraw(209, NewDraw));
    draws.push_back(NewDraw);
    // The new draw takes slot 184, which held draw 807, the oldest of the window; the window
    // therefore starts at draw 808 now.
    EXPECT_EQ(RingPosition(), 184);
    EXPECT_EQ(RingWraps(), 4);
    EXPECT_EQ(TwoYearWindow[208], NewDraw);
    EXPECT_EQ(TwoYearWindow[1], DrawArchive[808]);
    ExpectStoreConsistent(draws);
}

TEST(DrawHistorySaveTest, AppendingPastSlot208WrapsTheRingPosition)
{
    std::vector<DrawRecord> draws = CraftedHistory(207);
    UseHistory(draws);
    const struct {
        int position;
        int wraps;
    } afterAppend[] = {{208, 0}, {1, 1}, {2, 1}};
    for (const auto& [position, wraps] : afterAppend) {
        // 5000 is added so that the record differs from those of the crafted history, and one left
        // in its old place cannot pass for the new one.
        const DrawRecord next = CraftedDraw(5000 + static_cast<int>(draws.size()));
        ASSERT_TRUE(SaveDraw(209, next));
        draws.push_back(next);
        EXPECT_EQ(RingPosition(), position);
        EXPECT_EQ(RingWraps(), wraps);
        ExpectStoreConsistent(draws);
    }
}

TEST(DrawHistorySaveTest, ShortHistoryAcceptsEntriesFromDrawZeroOnAndRefusesEarlierOnes)
{
    std::vector<DrawRecord> draws = CraftedHistory(5);
    UseHistory(draws);
    EXPECT_FALSE(SaveDraw(203, NewDraw));  // would be draw index -1
    ExpectStoreConsistent(draws);
    ASSERT_TRUE(SaveDraw(204, NewDraw));
    draws[0] = NewDraw;
    ExpectStoreConsistent(draws);
}

TEST(DrawHistorySaveTest, EntrySlotsOutsideTheWindowAreRefused)
{
    const std::vector<DrawRecord> draws = CraftedHistory(300);
    UseHistory(draws);
    for (const int entrySlot : {-1, 0, 210, 1000})
        EXPECT_FALSE(SaveDraw(entrySlot, NewDraw)) << entrySlot;
    ExpectStoreConsistent(draws);
}

TEST(DrawHistorySaveTest, AFullHistoryRefusesAnAppendButTakesCorrections)
{
    std::vector<DrawRecord> draws = CraftedHistory(MaxDrawCount);
    UseHistory(draws);
    // Entry 209 would need an index past the archive's end. Entry 208 rewrites the last draw in
    // place and is still accepted.
    EXPECT_FALSE(SaveDraw(209, NewDraw));
    ExpectStoreConsistent(draws);
    ASSERT_TRUE(SaveDraw(208, NewDraw));
    draws.back() = NewDraw;
    ExpectStoreConsistent(draws);
}

TEST(DrawHistoryTablesTest, PeriodStartsCloseFiveBandsCoveringTheWindow)
{
    // PeriodStart has a sixth value, 209, which closes the last band: period 5 has length 12 and
    // starts at 197, so its band is the entries 197 to 208.
    for (int period = 1; period <= 5; ++period) {
        EXPECT_EQ(PeriodStart[period], 209 - PeriodLength[period]);
        EXPECT_EQ(PeriodHalf[period], PeriodLength[period] / 2);
        EXPECT_LT(PeriodStart[period], PeriodStart[period + 1]);
    }
    EXPECT_EQ(PeriodStart[1], 1);
    EXPECT_EQ(PeriodStart[6], 209);
    EXPECT_EQ(PeriodLength[5], 12);
}

}  // namespace
