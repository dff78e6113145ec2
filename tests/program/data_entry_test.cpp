// The Enter New Data view: presses on its number grid, its validity line, and saving.

#include "framework/colours.h"
#include "framework/ids.h"
#include "framework/text.h"
#include "support/program_fixture.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Drives the data entry view with mouse presses, then compares the EntryNumbers array, the screen
// and the stored history with what the presses should have produced. A press is plain data, a
// button and a point, so a table row can hold a sequence of them for Apply to send. The view is
// opened from the date view, and the slot selected there decides what saving does: slot 208
// corrects the last draw, slot 209 appends a new one.
struct GridPress {
    MessageKind button;
    int x, y;
};

// A press in the middle of the grid cell of number n.
GridPress Left(int n) { return {MessageKind::LeftButtonDown, 41 * ((n - 1) / 7) + 39, 39 * ((n - 1) % 7) + 158}; }
// Numbers run down the columns, seven to a column, with cells 41 pixels apart across and 39 down.
// For n = 10 the column is 9 / 7 = 1 and the row 9 % 7 = 2, which gives the point (80, 236).
GridPress Right(int n) { return {MessageKind::RightButtonDown, 41 * ((n - 1) / 7) + 39, 39 * ((n - 1) % 7) + 158}; }
GridPress LeftAt(int x, int y) { return {MessageKind::LeftButtonDown, x, y}; }

using Entry = std::array<int, 7>;

class DataEntryTest : public ProgramTest {
protected:
    // The last draw is stored with its regular numbers unsorted.
    void SetUp() override
    {
        // The unsorted last draw lets the tests tell an entry left as stored from one that a press
        // has sorted.
        StartWith({Draw(1, 2, 3, 4, 5, 6, 7), Draw(8, 9, 10, 11, 12, 13, 14), Draw(40, 15, 28, 48, 38, 39, 29)});
    }

    // The data entry for slot 208, the last draw, or 209, the next one.
    void OpenEntry(int slot)
    {
        Click(id_EnterData);
        // The date view opens on slot 208, so one step ahead reaches slot 209.
        if (slot == 209)
            Click(id_OneDrawAhead);
        Click(id_OpenSubView);
        ASSERT_EQ(ViewState, 13);
    }

    void Apply(const GridPress& press)
    {
        if (press.button == MessageKind::LeftButtonDown)
            LeftPress(press.x, press.y);
        else
            RightPress(press.x, press.y);
    }

    Entry EntryNow()
    {
        Entry entry;
        // EntryNumbers is read from index 1, so slot k lands in entry[k - 1] and the bonus number
        // in entry[6].
        for (int k = 1; k <= 7; ++k)
            entry[k - 1] = EntryNumbers[k];
        return entry;
    }

    // The top edge of the highlight frame in the cell of number n.
    Colour Highlight(int n) { return Pixel(41 * ((n - 1) / 7) + 40, 39 * ((n - 1) % 7) + 146); }

    void ExpectShown(const Entry& entry)
    {
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(TextStringAt(41 * k + 6, 77), NumberCell(entry[k - 1])) << "slot " << k;
            // A zero marks a free slot and has no cell: Highlight(0) would compute row -1 and read
            // a pixel above the grid.
            if (entry[k - 1] != 0) {
                EXPECT_EQ(Highlight(entry[k - 1]), Red) << entry[k - 1];
            }
        }
        EXPECT_EQ(TextStringAt(293, 77), NumberCell(entry[6]));
        if (entry[6] != 0) {
            EXPECT_EQ(Highlight(entry[6]), Magenta);
        }
        const bool valid = std::find(entry.begin(), entry.end(), 0) == entry.end();
        EXPECT_EQ(EntryInvalid, valid ? 0 : 1);
        if (valid) {
            EXPECT_EQ(TextStringAt(62, 114), "    Data is VALID and CAN be Saved   ");
        } else {
            EXPECT_EQ(TextStringAt(65, 114), "Data is INVALID and CAN'T be Saved");
        }
    }
};

TEST_F(DataEntryTest, PressesOnTheGrid)
{
    const std::vector<GridPress> sixNumbers = {Left(1), Left(2), Left(3), Left(4), Left(5), Left(6)};
    // The first list is taken by value, so sixNumbers stays unchanged for the next row that
    // extends it.
    const auto then = [](std::vector<GridPress> presses, std::vector<GridPress> more) {
        presses.insert(presses.end(), more.begin(), more.end());
        return presses;
    };
    // Free slots are zeros and sort to the front: 5 and then 3 give 0 0 0 0 3 5, and a second
    // press on 5 takes it out, leaving 0 0 0 0 0 3. With six numbers set no slot is free, so a
    // seventh is ignored.
    const struct {
        const char* name;
        int slot;
        std::vector<GridPress> presses;
        Entry entry;
    } cases[] = {
        {"opened on the next draw", 209, {}, {0, 0, 0, 0, 0, 0, 0}},
        {"opened on a draw, as stored", 208, {}, {40, 15, 28, 48, 38, 39, 29}},
        {"left on 5", 209, {Left(5)}, {0, 0, 0, 0, 0, 5, 0}},
        {"then on 3", 209, {Left(5), Left(3)}, {0, 0, 0, 0, 3, 5, 0}},
        {"then on 5 again", 209, {Left(5), Left(3), Left(5)}, {0, 0, 0, 0, 0, 3, 0}},
        {"a seventh regular number", 209, then(sixNumbers, {Left(7)}), {1, 2, 3, 4, 5, 6, 0}},
        {"complete with the bonus", 209, then(sixNumbers, {Right(9)}), {1, 2, 3, 4, 5, 6, 9}},
        {"and incomplete again", 209, then(sixNumbers, {Right(9), Left(3)}), {0, 1, 2, 4, 5, 6, 9}},
        {"right on a regular number", 208, {Right(15)}, {40, 15, 28, 48, 38, 39, 29}},
        {"right on another number", 208, {Right(10)}, {40, 15, 28, 48, 38, 39, 10}},
        {"left on the bonus only sorts", 208, {Left(29)}, {15, 28, 38, 39, 40, 48, 29}},
        {"left on a full entry only sorts", 208, {Left(1)}, {15, 28, 38, 39, 40, 48, 29}},
        {"the bonus is not a regular number", 209, {Right(7), Left(7)}, {0, 0, 0, 0, 0, 0, 7}},
        {"(23, 143) names 1", 209, {LeftAt(23, 143)}, {0, 0, 0, 0, 0, 1, 0}},
        {"(343, 300) names 54", 209, {LeftAt(343, 300)}, {0, 0, 0, 0, 0, 54, 0}},
        {"(343, 410) is an empty cell", 209, {LeftAt(343, 410)}, {0, 0, 0, 0, 0, 0, 0}},
        {"outside the grid",
         209,
         {LeftAt(22, 200),
          LeftAt(344, 200),
          LeftAt(100, 142),
          LeftAt(100, 411),
          {MessageKind::RightButtonDown, 22, 200}},
         {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Starts again from the three draws, so that a row does not continue from the entry the
        // previous row left open.
        SetUp();
        OpenEntry(test.slot);
        for (const GridPress& press : test.presses)
            Apply(press);
        EXPECT_EQ(EntryNow(), test.entry);
        ExpectShown(test.entry);
    }
}

TEST_F(DataEntryTest, ANewBonusNumberErasesTheOldHighlightAndARepaintKeepsTheEntry)
{
    OpenEntry(208);
    Apply(Right(10));
    EXPECT_EQ(Highlight(29), LightGrey);
    EXPECT_EQ(Highlight(10), Magenta);
    Apply(Left(15));
    EXPECT_EQ(Highlight(15), LightGrey);
    // A repaint has to rebuild the texts and frames from the stored entry, including the free slot
    // that taking out 15 has left.
    Front().InvalidateRect(Front().GetSurface().Bounds(), true);
    App().ProcessPending();
    EXPECT_EQ(EntryNow(), (Entry{0, 28, 38, 39, 40, 48, 10}));
    ExpectShown({0, 28, 38, 39, 40, 48, 10});
}

TEST_F(DataEntryTest, SavingChangesTheHistoryAndTheDateViewStaysOnTheSavedDraw)
{
    OpenEntry(208);
    Click(id_SaveNewData);
    EXPECT_EQ(ViewState, 7);
    // Nothing was pressed, so the draw is saved in its unsorted order.
    EXPECT_EQ(DrawArchive[2], Draw(40, 15, 28, 48, 38, 39, 29));

    // A correction.
    Click(id_OpenSubView);
    // Taking out 40 frees the slot that 41 then fills; with six numbers set, 41 would be ignored.
    Apply(Left(40));
    Apply(Left(41));
    Click(id_SaveNewData);
    EXPECT_EQ(ViewState, 7);
    EXPECT_TRUE(Front().GetMenu()->FindCommand(cm_HelpEntryDate)->enabled);
    EXPECT_EQ(DrawCount, 3);
    EXPECT_EQ(DrawArchive[2], Draw(15, 28, 38, 39, 41, 48, 29));
    EXPECT_EQ(TwoYearWindow[208], DrawArchive[2]);
    EXPECT_EQ(TextStringAt(336, 168), " 15 ");

    // A new draw.
    Click(id_OneDrawAhead);
    Click(id_OpenSubView);
    EXPECT_EQ(EntryNow(), (Entry{0, 0, 0, 0, 0, 0, 0}));
    Click(id_SaveNewData);  // incomplete: nothing happens
    EXPECT_EQ(ViewState, 13);
    for (int n : {50, 51, 52, 53, 54, 1})
        Apply(Left(n));
    Apply(Right(2));
    Click(id_SaveNewData);
    EXPECT_EQ(ViewState, 7);
    EXPECT_EQ(DrawCount, 4);
    EXPECT_EQ(DrawArchive[3], Draw(1, 50, 51, 52, 53, 54, 2));
    // Appending moves the two-year window on by one draw: the new draw takes slot 208, and slot
    // 209 is empty again.
    EXPECT_EQ(TwoYearWindow[208], DrawArchive[3]);
    EXPECT_EQ(TwoYearWindow[209], DrawRecord{});
    EXPECT_EQ(EntryCount, 4);
    EXPECT_EQ(EntrySlot, 208);
    EXPECT_EQ(SelectedDraw, 3);
    // The slot and the draw index have to agree after the save: 4 - 209 + 208 = 3.
    EXPECT_EQ(SelectedDraw, EntryCount - 209 + EntrySlot);
    EXPECT_EQ(DateText, "Saturday June 13, 1987");
    EXPECT_EQ(TextStringAt(336, 168), "  1 ");
    EXPECT_EQ(TextStringAt(586, 168), "  2 ");
    Click(id_OneDrawAhead);
    EXPECT_EQ(SelectedDraw, 4);
    EXPECT_EQ(TextStringAt(336, 168), "  0 ");

    // Exit without saving drops the entry.
    Click(id_OpenSubView);
    Apply(Left(9));
    Click(id_ExitSubView);
    EXPECT_EQ(ViewState, 7);
    EXPECT_EQ(DrawCount, 4);
}

}  // namespace
