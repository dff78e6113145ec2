// What the window system and the keyboard ask of the front window: a close (its close box,
// Alt+F4) and Escape take the steps of the window's own way out, and F1 its help.

#include "framework/globals.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

#include <vector>

namespace {

class WindowSystemTest : public ProgramTest {
protected:
    void Open(const std::vector<int>& buttons)
    {
        for (const int button : buttons)
            Click(button);
    }
};

struct LeavingCase {
    const char* view;
    // The board button, then the date view's button for a second-level view; the entry is
    // opened as stored, so leaving asks nothing.
    std::vector<int> opening;
    int viewStateAfter;
    const char* frontAfter;
};

TEST_F(WindowSystemTest, CloseAndEscapeInAViewTakeTheStepsOfItsExitButton)
{
    const LeavingCase cases[] = {
        {"Frequency Analyzer", {id_FrequencyAnalyses}, 0, "Tallyhex Analyzer"},
        {"Random Numbers Generator", {id_RandomGenerator}, 0, "Tallyhex Analyzer"},
        {"Frequency Chart", {id_FrequencyChart, id_OpenSubView}, 5, "Frequency Chart - Select Date"},
        {"Trend Graph", {id_Archives, id_OpenSubView}, 8, "Archives - Trend Graph Select Date"},
        {"Enter New Data", {id_EnterData, id_OpenSubView}, 7, "Enter New or Change Old Data - Select Date"},
    };
    for (const LeavingCase& leaving : cases)
        for (const bool byEscape : {false, true}) {
            SCOPED_TRACE(std::string(leaving.view) + (byEscape ? ", Escape" : ", close"));
            StartWithBuiltInHistory();
            Open(leaving.opening);
            ASSERT_EQ(Front().Caption(), leaving.view);
            if (byEscape)
                App().PressCommonKey(Application::CommonKey::Escape);
            else
                App().RequestClose();
            ASSERT_NE(App().MainWindow(), nullptr) << "the program ended";
            EXPECT_EQ(Front().Caption(), leaving.frontAfter);
            EXPECT_EQ(ViewState, leaving.viewStateAfter);
            EXPECT_EQ(MainMenuEnabled(cm_About), leaving.viewStateAfter == 0);
        }
}

TEST_F(WindowSystemTest, InTheMainWindowACloseEndsTheProgramAndEscapeDoesNothing)
{
    App().PressCommonKey(Application::CommonKey::Escape);
    ASSERT_NE(App().MainWindow(), nullptr);
    EXPECT_EQ(Front().Caption(), "Tallyhex Analyzer");
    App().RequestClose();
    EXPECT_EQ(App().MainWindow(), nullptr);
}

TEST_F(WindowSystemTest, InADialogCloseAndEscapeEndTheDialogAlone)
{
    Click(id_FrequencyAnalyses);
    for (const bool byEscape : {false, true}) {
        Choose(cm_HelpFrequency);
        ASSERT_NE(App().OpenDialog(), nullptr);
        if (byEscape)
            App().PressCommonKey(Application::CommonKey::Escape);
        else
            App().RequestClose();
        EXPECT_EQ(App().OpenDialog(), nullptr);
        EXPECT_EQ(Front().Caption(), "Frequency Analyzer");
        EXPECT_EQ(ViewState, 1);
    }
}

TEST_F(WindowSystemTest, AChangedEntryIsNotDroppedWithoutAnAnswerButExitWithoutSavingDropsIt)
{
    Open({id_EnterData, id_OpenSubView});
    // The last draw of the built-in history holds 15; a left press on its cell takes it out.
    ASSERT_EQ(EntryNumbers[1], 15);
    LeftPress(41 * 2 + 27, 39 * 0 + 150);
    ASSERT_EQ(EntryNumbers[1], 0);
    const auto entry = EntryNumbers;
    for (const bool byEscape : {false, true}) {
        // Without a display nobody answers, which keeps the entry.
        if (byEscape)
            App().PressCommonKey(Application::CommonKey::Escape);
        else
            App().RequestClose();
        EXPECT_EQ(Front().Caption(), "Enter New Data");
        EXPECT_EQ(ViewState, 13);
        EXPECT_EQ(EntryNumbers, entry);
    }
    Click(id_ExitSubView);
    EXPECT_EQ(ViewState, 7);
}

TEST_F(WindowSystemTest, HelpKeyRunsAViewsOneHelpItemAndOpensNoDialogForTheMainWindowsTen)
{
    App().PressCommonKey(Application::CommonKey::Help);
    EXPECT_EQ(App().OpenDialog(), nullptr) << "the main window's Help popup holds ten items";
    Click(id_FrequencyAnalyses);
    App().PressCommonKey(Application::CommonKey::Help);
    ASSERT_NE(App().OpenDialog(), nullptr);
    EXPECT_EQ(App().OpenDialog()->Template().caption, "Frequency Analyses Help");
}

}  // namespace
