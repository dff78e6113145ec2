// The three date-selection views: their starting draws, the calendar they draw, the walk
// through the history with its clamps, and the second-level views opened from them.

#include "framework/colours.h"
#include "framework/ids.h"
#include "history/draw_calendar.h"
#include "support/program_fixture.h"

#include <string>
#include <vector>

namespace {

// Walks through the history in the date-selection views and checks where each walk ends, in the
// globals SelectedDraw, EntrySlot and DateText as well as in the painted texts and calendar
// frames. The table tests start every row from a fresh history, open a view and compare the end
// state after its actions. Order matters, because a view sets its own starting draw when it opens
// and each step counts from where the one before stopped. In the Enter or Change view the slot and
// the selected draw have to move together.
class DateSelectionTest : public ProgramTest {
protected:
    // A button of the front window (1020..1026) or an item of its menu (301..404).
    void Do(int action)
    {
        // Button ids lie above the menu ids, so one comparison separates the two kinds.
        if (action >= id_OpenSubView)
            Click(action);
        else
            Choose(action);
    }

    // The top edge of the frame of the calendar cell in week row w, column c.
    Colour CellFrame(int w, int c) { return Pixel(40 * c, 36 * w + 55); }

    std::string CellTextAt(int w, int c) { return TextStringAt(40 * c - 12, 36 * w + 60); }
};

TEST_F(DateSelectionTest, EachViewOpensOnItsStartingDrawWithItsDayFramedRed)
{
    // Calendar columns run from Sunday. February 1, 1997 is a Saturday and stands alone in week
    // row 1, which puts Wednesday the 19th in row 4, column 4. June 1987 starts on a Monday, so
    // its 3rd is still in row 1.
    const struct {
        int board;
        const char* caption;
        int selectedDraw;
        const char* date;
        const char* month;
        const char* shownDate;  // centred in its band
        const char* shownMonth;
        int week, column;
        const char* numbers[7];
    } views[] = {
        {id_FrequencyChart,
         "Frequency Chart - Select Date",
         1014,
         "Wednesday February 19, 1997",
         "February  1997",
         "            Wednesday February 19, 1997            ",
         "        February  1997        ",
         4,
         4,
         {" 15 ", " 28 ", " 38 ", " 39 ", " 40 ", " 48 ", " 29 "}},
        {id_EnterData,
         "Enter New or Change Old Data - Select Date",
         1014,
         "Wednesday February 19, 1997",
         "February  1997",
         "            Wednesday February 19, 1997            ",
         "        February  1997        ",
         4,
         4,
         {" 15 ", " 28 ", " 38 ", " 39 ", " 40 ", " 48 ", " 29 "}},
        {id_Archives,
         "Archives - Trend Graph Select Date",
         0,
         "Wednesday June  3, 1987",
         "June  1987",
         "              Wednesday June  3, 1987              ",
         "          June  1987          ",
         1,
         4,
         {"  7 ", " 23 ", " 24 ", " 27 ", " 28 ", " 30 ", " 46 "}},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.caption);
        StartWithBuiltInHistory();
        Click(view.board);
        EXPECT_EQ(Front().Caption(), view.caption);
        EXPECT_EQ(SelectedDraw, view.selectedDraw);
        EXPECT_EQ(DateText, view.date);
        EXPECT_EQ(ChartEndText, Calendar::ChartEndText(view.selectedDraw));
        EXPECT_EQ(TextStringAt(320, 96), view.shownDate);
        EXPECT_EQ(TextStringAt(82, 24), view.shownMonth);
        // Checking all 42 cells also catches a second red frame.
        for (int w = 1; w <= 6; ++w)
            for (int c = 1; c <= 7; ++c)
                EXPECT_EQ(CellFrame(w, c), w == view.week && c == view.column ? Red : LightGrey) << w << "," << c;
        // The regular numbers stand 40 pixels apart, from x = 336 to 536. The bonus number is 50
        // further on, at 586, so it falls outside this loop.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(TextStringAt(40 * k + 296, 168), view.numbers[k - 1]) << k;
        EXPECT_EQ(TextStringAt(586, 168), view.numbers[6]);
        EXPECT_EQ(TextAt(586, 168)->colour, Yellow);
    }
}

TEST_F(DateSelectionTest, ANewDateRedrawsTheWholeMonthOverTheOldOne)
{
    Click(id_Archives);
    // Saturday August 29, 1987: August fills six week rows.
    for (int action : {id_EightDrawsAhead, id_EightDrawsAhead, id_EightDrawsAhead, id_OneDrawAhead})
        Do(action);
    // Three jumps of eight and one step make 25 draws, which at two a week is twelve weeks and one
    // draw after Wednesday June 3. The checks below need this month on the screen first, so the
    // test stops here if the walk went elsewhere.
    ASSERT_EQ(DateText, "Saturday August 29, 1987");
    EXPECT_EQ(CellFrame(5, 7), Red);
    EXPECT_EQ(CellTextAt(6, 2), " 31 ");

    Click(id_FirstDraw);
    EXPECT_EQ(TextStringAt(320, 96), "              Wednesday June  3, 1987              ");
    EXPECT_EQ(TextStringAt(82, 24), "          June  1987          ");
    for (int w = 1; w <= 6; ++w)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(CellFrame(w, c), w == 1 && c == 4 ? Red : LightGrey) << w << "," << c;
    EXPECT_EQ(CellTextAt(1, 1), "     ");
    EXPECT_EQ(CellTextAt(5, 3), " 30 ");
    EXPECT_EQ(CellTextAt(5, 4), "     ");
    // This cell held 31 in August and has to be painted blank, or the old day would remain in
    // June.
    EXPECT_EQ(CellTextAt(6, 2), "     ");
}

// One row of the walk table: the actions run in order on a freshly opened view, and the fields
// after them describe where the walk ends.
struct Walk {
    const char* name;
    int board;
    std::vector<int> actions;
    int selectedDraw;
    int entrySlot;  // checked in the Enter or Change view only
    const char* shownDate;  // centred in its band
};

// Builds a run of one action followed by the list in then. As that list can come from another
// Repeat, nested calls are performed from the outside in.
std::vector<int> Repeat(int action, int times, std::vector<int> then = {})
{
    std::vector<int> actions(std::size_t(times), action);
    actions.insert(actions.end(), then.begin(), then.end());
    return actions;
}

TEST_F(DateSelectionTest, TheWalkStopsAtBothEndsOfEachView)
{
    // A jump past an end stops on the end instead of being refused: 5 - 8 gives 0, and 1010 + 8
    // gives 1014. Some rows sit on either side of a limit: 514 + 500 is exactly 1014, while 515 +
    // 500 would be 1015 and is cut. In the last row 22 jumps and 2 steps lead from slot 208 to
    // slot 30, three more jumps to 6, the fourth stops at 1 and the final step stays there. Slot 1
    // is draw 1015 - 209 + 1 = 807.
    const Walk walks[] = {
        {"one back on draw 0",
         id_Archives,
         {id_OneDrawBack},
         0,
         0,
         "              Wednesday June  3, 1987              "},
        {"first on draw 0", id_Archives, {id_FirstDraw}, 0, 0, "              Wednesday June  3, 1987              "},
        {"one ahead on the last draw",
         id_FrequencyChart,
         {id_OneDrawAhead},
         1014,
         0,
         "            Wednesday February 19, 1997            "},
        {"eight back from 5", id_Archives, Repeat(id_OneDrawAhead, 5, {id_EightDrawsBack}), 0, 0,
         "              Wednesday June  3, 1987              "},
        {"eight ahead from 1010", id_FrequencyChart, Repeat(id_OneDrawBack, 4, {id_EightDrawsAhead}), 1014, 0,
         "            Wednesday February 19, 1997            "},
        {"back 1000 from 1014",
         id_FrequencyChart,
         {cm_Back1000},
         14,
         0,
         "              Wednesday July 22, 1987              "},
        {"back 1000 from 1000",
         id_Archives,
         {cm_Forward500, cm_Forward500, cm_Back1000},
         0,
         0,
         "              Wednesday June  3, 1987              "},
        {"back 1000 from 999",
         id_Archives,
         {cm_Forward500, cm_Forward500, id_OneDrawBack, cm_Back1000},
         0,
         0,
         "              Wednesday June  3, 1987              "},
        {"forward 500 from 514", id_Archives,
         Repeat(id_OneDrawAhead, 6, {id_EightDrawsAhead, cm_Forward500, cm_Forward500}), 1014, 0,
         "            Wednesday February 19, 1997            "},
        {"forward 500 from 515", id_Archives,
         Repeat(id_OneDrawAhead, 7, {id_EightDrawsAhead, cm_Forward500, cm_Forward500}), 1014, 0,
         "            Wednesday February 19, 1997            "},
        {"forward 200 and 100, back 200",
         id_Archives,
         {cm_Forward200, cm_Forward100, cm_Back200},
         100,
         0,
         "              Wednesday May 18, 1988              "},
        {"last, then first",
         id_Archives,
         {id_LastDraw, id_FirstDraw},
         0,
         0,
         "              Wednesday June  3, 1987              "},
        {"entry: one ahead reaches the next draw",
         id_EnterData,
         {id_OneDrawAhead},
         1015,
         209,
         "            Saturday February 22, 1997            "},
        {"entry: and no further",
         id_EnterData,
         {id_OneDrawAhead, id_EightDrawsAhead},
         1015,
         209,
         "            Saturday February 22, 1997            "},
        {"entry: last returns to slot 208",
         id_EnterData,
         {id_OneDrawAhead, id_LastDraw},
         1014,
         208,
         "            Wednesday February 19, 1997            "},
        {"entry: back to slot 1 and no further", id_EnterData,
         Repeat(id_EightDrawsBack, 22, Repeat(id_OneDrawBack, 2, Repeat(id_EightDrawsBack, 4, {id_OneDrawBack}))), 807,
         1, "            Saturday February 25, 1995            "},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.name);
        StartWithBuiltInHistory();
        Click(walk.board);
        for (int action : walk.actions)
            Do(action);
        EXPECT_EQ(SelectedDraw, walk.selectedDraw);
        if (walk.board == id_EnterData) {
            EXPECT_EQ(EntrySlot, walk.entrySlot);
            // Slot 209 stands for the draw after the last, whose index equals EntryCount; with
            // 1015 draws, slot 208 is draw 1014.
            EXPECT_EQ(SelectedDraw, EntryCount - 209 + EntrySlot);
        }
        EXPECT_EQ(DateText, Calendar::DateText(walk.selectedDraw));
        EXPECT_EQ(TextStringAt(320, 96), walk.shownDate);
    }
}

TEST_F(DateSelectionTest, SomeDatesOnTheWay)
{
    Click(id_FrequencyChart);
    Choose(cm_Back1000);
    EXPECT_EQ(DateText, "Wednesday July 22, 1987");
    Click(id_ExitView);
    Click(id_Archives);
    // Archives opens on draw 0 and not on draw 14, where the chart view was left, so 6 + 8 + 500
    // leads to draw 514, 257 weeks after the first.
    for (int action : Repeat(id_OneDrawAhead, 6, {id_EightDrawsAhead, cm_Forward500}))
        Do(action);
    EXPECT_EQ(DateText, "Wednesday May  6, 1992");
    Click(id_ExitView);
    Click(id_EnterData);
    Click(id_OneDrawAhead);
    EXPECT_EQ(DateText, "Saturday February 22, 1997");
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(TextStringAt(40 * k + 296, 168), "  0 ") << k;
    EXPECT_EQ(TextStringAt(586, 168), "  0 ");
}

// A history of fewer than 208 draws leaves the first slots of the two-year window before draw
// 0, and a full one has no next draw that the calendar could date.
TEST_F(DateSelectionTest, TheEnterOrChangeViewStaysOnDrawsThatExistOrComeNext)
{
    // With n draws, slot 208 holds draw n - 1 and draw 0 lies in slot 209 - n, which is 189 for 20
    // draws. Three jumps back from draw 19 would reach -5 and stop at 0. When the history is full,
    // steps ahead stay on slot 208, and 8 + 1 back leads to slot 199.
    const struct {
        const char* name;
        int draws;
        std::vector<int> actions;
        int selectedDraw;
        int entrySlot;
    } walks[] = {
        {"20 draws, back to draw 0", 20, Repeat(id_EightDrawsBack, 3, {id_OneDrawBack}), 0, 189},
        {"20 draws, ahead to the next draw", 20, Repeat(id_EightDrawsAhead, 2), 20, 209},
        {"1 draw, back", 1, {id_OneDrawBack, id_EightDrawsBack}, 0, 208},
        {"1 draw, ahead", 1, {id_OneDrawAhead}, 1, 209},
        {"9362 draws, ahead", MaxDrawCount, {id_OneDrawAhead, id_EightDrawsAhead}, MaxDrawCount - 1, 208},
        {"9362 draws, back", MaxDrawCount, {id_EightDrawsBack, id_OneDrawBack}, MaxDrawCount - 10, 199},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        std::vector<DrawRecord> draws(std::size_t(walk.draws), Draw(1, 2, 3, 4, 5, 6, 7));
        // Draw 0 differs from the others so that the first number on the screen tells the cases
        // apart: 11 for draw 0, 1 for a later draw and 0 for the next one.
        draws[0] = Draw(11, 12, 13, 14, 15, 16, 17);
        StartWith(draws);
        Click(id_EnterData);
        for (int action : walk.actions)
            Do(action);
        EXPECT_EQ(SelectedDraw, walk.selectedDraw);
        EXPECT_EQ(EntrySlot, walk.entrySlot);
        EXPECT_EQ(DateText, Calendar::DateText(walk.selectedDraw));
        const std::string expected = walk.selectedDraw == 0 ? " 11 "
            : walk.selectedDraw == walk.draws               ? "  0 "
                                                            : "  1 ";
        EXPECT_EQ(TextStringAt(336, 168), expected);
    }
}

TEST_F(DateSelectionTest, NothingInTheDateViewMovesWhileItsSecondLevelViewIsOpen)
{
    const struct {
        int board, opened, back, help;
        const char* caption;
        const char* shownDate;  // centred in its band
    } views[] = {
        {id_FrequencyChart, 11, 5, cm_HelpChartDate, "Frequency Chart",
         "             Wednesday March  6, 1996             "},
        {id_Archives, 12, 8, cm_HelpArchivesDate, "Trend Graph", "              Wednesday June  3, 1987              "},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.caption);
        StartWithBuiltInHistory();
        Click(view.board);
        // Moves the chart view from draw 1014 to 914; the Archives view is already on draw 0 and
        // stays there.
        Do(cm_Back100);
        const int selected = SelectedDraw;
        Click(id_OpenSubView);
        ASSERT_EQ(ViewState, view.opened);
        EXPECT_EQ(Front().Caption(), view.caption);
        // The date view lies between the main window and the one just opened. The reference is
        // used again after the top window closes, so the date view has to outlive it.
        Window& dateView = *App().Windows()[1];
        EXPECT_FALSE(dateView.GetMenu()->FindCommand(view.help)->enabled);
        // The back commands have consecutive ids, and adding 100 to one gives a forward command.
        for (int command = cm_Back100; command <= cm_Back1000; ++command) {
            EXPECT_FALSE(dateView.GetMenu()->FindCommand(command)->enabled);
            EXPECT_FALSE(dateView.GetMenu()->FindCommand(command + 100)->enabled);
        }

        // Click acts on the front window, so these events go straight to the covered date view.
        // That shows its handlers ignore them, which disabled menu items alone would not prove.
        // The button that opens the second-level view is among them: a second copy would raise the
        // window count above 3.
        for (int id = id_OpenSubView; id <= id_LastDraw; ++id)
            dateView.Dispatch({MessageKind::Button, id, {}});
        for (int command = cm_Back100; command <= cm_Back1000; ++command) {
            dateView.Dispatch({MessageKind::Command, command, {}});
            dateView.Dispatch({MessageKind::Command, command + 100, {}});
        }
        // Exit has to be ignored as well, or the date view would close underneath the view opened
        // from it.
        dateView.Dispatch({MessageKind::Button, id_ExitView, {}});
        // Lets queued work run before the comparison, so that a delayed effect of the events is
        // caught too.
        App().ProcessPending();
        EXPECT_EQ(SelectedDraw, selected);
        EXPECT_EQ(ViewState, view.opened);
        EXPECT_EQ(App().Windows().size(), 3u);

        Click(id_ExitSubView);
        EXPECT_EQ(ViewState, view.back);
        EXPECT_EQ(&Front(), &dateView);
        EXPECT_TRUE(dateView.GetMenu()->FindCommand(view.help)->enabled);
        for (int command = cm_Back100; command <= cm_Back1000; ++command) {
            EXPECT_TRUE(dateView.GetMenu()->FindCommand(command)->enabled);
            EXPECT_TRUE(dateView.GetMenu()->FindCommand(command + 100)->enabled);
        }
        EXPECT_EQ(SelectedDraw, selected);
        EXPECT_EQ(TextStringAt(320, 96), view.shownDate);
        // Walking works again once the upper view is closed; on draw 0 the step back is clamped.
        Click(id_OneDrawBack);
        EXPECT_EQ(SelectedDraw, selected == 0 ? 0 : selected - 1);
    }
}

}  // namespace
