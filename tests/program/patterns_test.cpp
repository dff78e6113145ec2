// The Patterns view: a press picks the indicated number by its row, the marks follow the
// indicated number and the bonus mode, redrawn without a repaint.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

namespace {

class PatternsTest : public ProgramTest {};

// Where number n's mark of TwoYearWindow entry i stands.
int ColumnX(int entry) { return 3 * entry + 5; }
int RowY(int number) { return 6 * number + 18; }

TEST_F(PatternsTest, APressPicksTheNumberOfItsRowWhereverXLies)
{
    Click(id_Patterns);
    struct Case {
        int x, y;
        int expected;  // 0: the indicated number stays as it was
    };
    const Case cases[] = {{300, 23, 0}, {300, 24, 1},  {0, 29, 1},    {639, 30, 2},
                          {5, 347, 54}, {300, 348, 0}, {300, 370, 0}, {300, 5, 0}};
    for (const Case& c : cases) {
        TestedNumber = 20;
        LeftPress(c.x, c.y);
        // A later redraw must not apply a press that was ignored.
        Click(id_BonusIncluded);
        EXPECT_EQ(TestedNumber, c.expected ? c.expected : 20) << "press at " << c.x << ", " << c.y;
    }
}

TEST_F(PatternsTest, MarksFollowTheIndicatedNumberAndTheBonusModeWithoutARepaint)
{
    // Two draws: TwoYearWindow entries 207 and 208; the entries before them hold no draw.
    StartWith({Draw(1, 2, 3, 4, 5, 6, 7), Draw(8, 9, 10, 11, 12, 13, 1)});
    Click(id_Patterns);
    EXPECT_EQ(TextStringAt(350, 5), "Included ");
    EXPECT_EQ(TextStringAt(604, 5), " 1 ");
    EXPECT_EQ(Pixel(ColumnX(207), RowY(1)), Yellow);
    EXPECT_EQ(Pixel(ColumnX(207), RowY(2)), Purple);
    EXPECT_EQ(Pixel(ColumnX(208), RowY(1) + 4), Yellow);  // the bonus mark of number 1
    EXPECT_EQ(Pixel(ColumnX(207), RowY(7)), Purple);
    // Draws that do not exist leave the space above the first row empty.
    EXPECT_EQ(Pixel(ColumnX(1), RowY(0)), LightGrey);
    EXPECT_EQ(Pixel(ColumnX(206), RowY(0) + 2), LightGrey);

    Click(id_BonusExcluded);
    EXPECT_EQ(TextStringAt(350, 5), "Excluded");
    EXPECT_EQ(Pixel(ColumnX(208), RowY(1)), LightGrey);
    EXPECT_EQ(Pixel(ColumnX(207), RowY(7)), LightGrey);
    EXPECT_EQ(Pixel(ColumnX(207), RowY(1)), Yellow);

    LeftPress(100, RowY(2));
    EXPECT_EQ(TestedNumber, 2);
    EXPECT_EQ(TextStringAt(604, 5), " 2 ");
    EXPECT_EQ(Pixel(ColumnX(207), RowY(2)), Yellow);
    EXPECT_EQ(Pixel(ColumnX(207), RowY(1)), Purple);
    LeftPress(100, RowY(17));
    EXPECT_EQ(TextStringAt(604, 5), "17 ");

    // Paint ran once, at opening; every change drew over it.
    EXPECT_EQ(TextsDrawnAt(350, 5), 4);
}

}  // namespace
