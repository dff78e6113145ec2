// The menu bar on screen: it shows the front window's menu as that menu stands, and a covered
// window's menu, changed meanwhile, writes nothing into it.

#include "framework/ids.h"
#include "support/program_fixture.h"

namespace {

class MenuBarTest : public ProgramTest {
protected:
    bool Shown(int command) { return App().MenuBarShowsEnabled(command); }
};

TEST_F(MenuBarTest, ShowsTheFrontWindowsMenuAndNoCoveredOne)
{
    // The main window and the Frequency Analyzer both hold the item "Frequency Analyzer Help".
    EXPECT_TRUE(Shown(cm_About));
    EXPECT_TRUE(Shown(cm_HelpFrequency));
    App().MainWindow()->GetMenu()->Gray(cm_About);
    EXPECT_FALSE(Shown(cm_About)) << "the front window's change shows at once";
    App().MainWindow()->GetMenu()->Enable(cm_About);

    Click(id_FrequencyAnalyses);
    EXPECT_TRUE(Shown(cm_HelpFrequency)) << "the view's own item, though the main window's is greyed";
    EXPECT_FALSE(Shown(cm_About)) << "the view's menu has no About";
    Menu& covered = *App().MainWindow()->GetMenu();
    covered.Enable(cm_HelpFrequency);
    covered.Gray(cm_HelpFrequency);
    EXPECT_TRUE(Shown(cm_HelpFrequency)) << "the covered main window's menu reached the view's menu bar";
    Front().GetMenu()->Gray(cm_HelpFrequency);
    EXPECT_FALSE(Shown(cm_HelpFrequency));

    Click(id_ExitView);
    EXPECT_TRUE(Shown(cm_About));
    EXPECT_TRUE(Shown(cm_HelpFrequency)) << "the Exit enabled the main window's items again";
}

}  // namespace
