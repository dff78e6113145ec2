// The main window, the view life cycle and the shared commands.

#include "framework/analyzer_window.h"
#include "framework/colours.h"
#include "framework/ids.h"
#include "framework/random_set.h"
#include "support/program_fixture.h"

#include <set>

namespace {

class LifeCycleTest : public ProgramTest {};

TEST_F(LifeCycleTest, StartsWithTheBoardAndTheDefaults)
{
    EXPECT_EQ(ViewState, 0);
    EXPECT_EQ(TestedNumber, 1);
    EXPECT_EQ(BonusMode, 7);
    EXPECT_EQ(DrawCount, 1015);
    EXPECT_EQ(Front().Caption(), "Tallyhex Analyzer");
    EXPECT_EQ(Front().Buttons().size(), 11u);
    // The navy panel around the emblem, and the light grey ground beside it.
    EXPECT_EQ(Pixel(175, 120), PanelNavy);
    EXPECT_EQ(Pixel(171, 31), LightGrey);  // outside the rounded corner
    EXPECT_EQ(Pixel(100, 100), LightGrey);
}

TEST_F(LifeCycleTest, AViewGreysTheMainMenuUntilItsExit)
{
    Click(id_FrequencyAnalyses);
    EXPECT_EQ(ViewState, 1);
    EXPECT_EQ(Front().Caption(), "Frequency Analyzer");
    EXPECT_FALSE(MainMenuEnabled(cm_About));
    for (int command = cm_HelpFrequency; command <= cm_HelpRandom; ++command)
        EXPECT_FALSE(MainMenuEnabled(command)) << command;

    Click(id_ExitView);
    EXPECT_EQ(ViewState, 0);
    EXPECT_EQ(Front().Caption(), "Tallyhex Analyzer");
    EXPECT_TRUE(MainMenuEnabled(cm_About));
    for (int command = cm_HelpFrequency; command <= cm_HelpRandom; ++command)
        EXPECT_TRUE(MainMenuEnabled(command)) << command;
    // The board works again.
    Click(id_FrequencyAnalyses);
    EXPECT_EQ(ViewState, 1);
}

TEST_F(LifeCycleTest, BoardButtonsDoNothingWhileAViewIsOpen)
{
    Click(id_FrequencyAnalyses);
    for (int id = id_FrequencyAnalyses; id <= id_ExitProgram; ++id)
        App().MainWindow()->Dispatch({MessageKind::Button, id, {}});
    App().ProcessPending();
    EXPECT_EQ(ViewState, 1);
    EXPECT_EQ(App().Windows().size(), 2u);
}

TEST_F(LifeCycleTest, OnlyTheMainWindowHoldsTheEmblem)
{
    const auto& main = static_cast<const TAnalyzerWindow&>(*App().MainWindow());
    EXPECT_EQ(main.LogoBitmap.width, 163);
    EXPECT_EQ(main.LogoBitmap.height, 179);
    Click(id_FrequencyAnalyses);
    EXPECT_TRUE(static_cast<const TAnalyzerWindow&>(Front()).LogoBitmap.IsEmpty());
    // The emblem stands on the panel with its navy margin.
    Click(id_ExitView);
    EXPECT_EQ(Pixel(241, 120), PanelNavy);
    EXPECT_EQ(Pixel(242, 37), PanelNavy);
}

// A window hidden behind a view gives up its pixels, and comes back erased and painted afresh:
// a session holds the pixels of one window however deep the views go.
TEST_F(LifeCycleTest, OnlyTheFrontWindowHoldsPixelsAndEachComesBackAsItWas)
{
    const Surface board = Front().GetSurface();
    Click(id_FrequencyChart);
    const Surface dateView = Front().GetSurface();
    Click(id_OpenSubView);
    ASSERT_EQ(App().Windows().size(), 3u);
    for (const Window* window : App().Windows())
        EXPECT_EQ(window->GetSurface().HoldsPixels(), window == &Front()) << window->Caption();

    Click(id_ExitSubView);
    EXPECT_TRUE(SamePixels(Front().GetSurface(), dateView));
    Click(id_ExitView);
    EXPECT_TRUE(SamePixels(Front().GetSurface(), board));
    EXPECT_EQ(Pixel(175, 120), PanelNavy);
}

// Pixels that a device context still draws on stay with their window until it is released,
// so that what it draws lands on its own window and nowhere else.
TEST_F(LifeCycleTest, AWindowDrawnOnKeepsItsPixelsUntilTheDrawingIsDone)
{
    Window& board = Front();
    {
        auto dc = board.GetDC();
        Click(id_FrequencyAnalyses);
        const Surface view = Front().GetSurface();
        ASSERT_TRUE(board.GetSurface().HoldsPixels());
        dc.FillRect({0, 0, 640, 440}, Red);
        EXPECT_EQ(board.GetSurface().PixelAt(320, 220), Red);
        EXPECT_TRUE(SamePixels(Front().GetSurface(), view)) << "the drawing reached the view";
    }
    App().ProcessPending();
    EXPECT_FALSE(board.GetSurface().HoldsPixels());
    Click(id_ExitView);
    EXPECT_EQ(Pixel(175, 120), PanelNavy);
}

TEST_F(LifeCycleTest, ExitProgramEndsTheProgram)
{
    Click(id_ExitProgram);
    EXPECT_EQ(App().MainWindow(), nullptr);
}

TEST_F(LifeCycleTest, TestedNumberWrapsAroundAndBonusModeCarriesOver)
{
    Click(id_FrequencyAnalyses);
    Front().Dispatch({MessageKind::Button, id_NumberDown, {}});
    EXPECT_EQ(TestedNumber, 54);
    Front().Dispatch({MessageKind::Button, id_NumberUp, {}});
    EXPECT_EQ(TestedNumber, 1);
    Click(id_BonusExcluded);
    Choose(cm_PastSixWeeks);
    EXPECT_EQ(TimePeriod, 5);
    Click(id_ExitView);
    Click(id_FrequencyAnalyses);
    EXPECT_EQ(BonusMode, 6);
    EXPECT_EQ(TimePeriod, 1);
}

TEST_F(LifeCycleTest, AGreyedMenuItemDoesNothing)
{
    Click(id_FrequencyAnalyses);
    Front().GetMenu()->Gray(cm_PastSixWeeks);
    Choose(cm_PastSixWeeks);
    EXPECT_EQ(TimePeriod, 1);
}

TEST_F(LifeCycleTest, ACommandTheFrontViewDoesNotListIsAnsweredByTheSharedTable)
{
    Click(id_FrequencyAnalyses);
    // 605 is in no menu of the Frequency Analyzer, but the shared table answers it.
    App().SendCommand(cm_TestNumber1 + 4);
    EXPECT_EQ(TestedNumber, 5);
}

TEST(RandomSetTest, SixDifferentNumbersFrom1To54AndRepeatableWithASeed)
{
    FixedRandomSeed = 41;
    std::set<std::array<std::uint8_t, 6>> seen;
    for (int run = 0; run < 2000; ++run) {
        GenerateRandomSet();
        std::set<int> distinct(RandomSet.begin(), RandomSet.end());
        ASSERT_EQ(distinct.size(), 6u);
        ASSERT_GE(*distinct.begin(), 1);
        ASSERT_LE(*distinct.rbegin(), 54);
        seen.insert(RandomSet);
    }
    EXPECT_GT(seen.size(), 1990u);
    FixedRandomSeed = 41;
    GenerateRandomSet();
    const auto first = RandomSet;
    FixedRandomSeed = 41;
    GenerateRandomSet();
    EXPECT_EQ(RandomSet, first);
    FixedRandomSeed.reset();
}

}  // namespace
