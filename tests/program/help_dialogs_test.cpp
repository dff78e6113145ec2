// The About and help dialogs: which item opens which dialog, what they show, and that they are
// modal.

#include "app/headless_run.h"
#include "framework/analyzer_window.h"
#include "framework/ids.h"
#include "platform/resources.h"
#include "support/program_fixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

// A window holding one view's menu, opened over the main window as a view is.
class MenuHolder : public TAnalyzerWindow {
public:
    // Takes the menu by its resource name, so a row of HelpItems can be tried without opening the
    // view that the menu belongs to.
    MenuHolder(Window* parent, std::string_view menuName) : TAnalyzerWindow(parent, "menu holder")
    {
        SetMenu(LoadMenu(menuName));
    }
    void Paint(DeviceContext&) override {}
};

// One expected route from a menu item to its dialog. The texts are compared exactly, down to the
// trailing blank in the caption "About ".
struct HelpItem {
    const char* menu;
    int command;
    const char* itemText;
    const char* dialogName;
    const char* caption;
};

// MENUM rows are tried on the main window, the others on a MenuHolder. A command may stand in two
// menus with different item texts, as cm_HelpPatterns does, and still open the same dialog. Where
// the dialogs differ the commands differ too: cm_HelpChart opens DIALOG_5, cm_HelpChartDate
// DIALOG_5A.
const HelpItem HelpItems[] = {
    {"MENUM", cm_About, "About Tallyhex Analyzer", "ABOUT", "About "},
    {"MENUM", cm_HelpFrequency, "Frequency Analyzer Help", "DIALOG_1", "Frequency Analyses Help"},
    {"MENUM", cm_HelpRegression, "Regression Analyzer Help", "DIALOG_2", "Regression Analyses Help"},
    {"MENUM", cm_HelpConjunction, "Conjunction Analyzer Help", "DIALOG_3", "Conjunction Analyses Help"},
    {"MENUM", cm_HelpOverdue, "'OVERDUE' Chart Help", "DIALOG_4", "'OVERDUE' Chart Analyses Help"},
    {"MENUM", cm_HelpChart, "Frequency Chart Help", "DIALOG_5", "Frequency Chart Help"},
    {"MENUM", cm_HelpPatterns, "'Patterns' Help", "DIALOG_6", "'PATTERNS' Analyses Help"},
    {"MENUM", cm_HelpSkipping, "Skipping Habit Table Help", "DIALOG_9", "Skipping Habit Table Help"},
    {"MENUM", cm_HelpArchives, "Archives and Trend Graph Help", "DIALOG_8", "Archives and Trend Graph Help"},
    {"MENUM", cm_HelpEntry, "Enter New or Change Old Data Help", "DIALOG_7", "Enter New or Change Old Data Help"},
    {"MENUM", cm_HelpRandom, "Random Generator Help", "DIALOG_0", "Random Number Generator Help"},
    {"MENU1", cm_HelpFrequency, "Frequency Analyzer Help", "DIALOG_1", "Frequency Analyses Help"},
    {"MENU2", cm_HelpRegression, "Regression Analyzer Help", "DIALOG_2", "Regression Analyses Help"},
    {"MENU3", cm_HelpConjunction, "Conjunction Analyzer Help", "DIALOG_3", "Conjunction Analyses Help"},
    {"MENU4", cm_HelpOverdue, "'OVERDUE' Chart Help", "DIALOG_4", "'OVERDUE' Chart Analyses Help"},
    {"MENU5", cm_HelpChartDate, "Frequency Chart - Chose Date Help", "DIALOG_5A", "Frequency Chart - Select Date Help"},
    {"MENU6", cm_HelpPatterns, "Patterns Help", "DIALOG_6", "'PATTERNS' Analyses Help"},
    {"MENU7", cm_HelpEntryDate, "Entering New or Changing Old Data Help", "DIALOG_7A",
     "Enter New or Change Old Data - Select Date Help"},
    {"MENU8", cm_HelpArchivesDate, "Archives and Trend Graph - Select Date Help", "DIALOG_8A",
     "Archives and Trend Graph - Select Date Help"},
    {"MENU9", cm_HelpSkipping, "Skipping Habit Table Help", "DIALOG_9", "Skipping Habit Table Help"},
    {"MENU0", cm_HelpRandom, "Random Number Generator Help", "DIALOG_0", "Random Number Generator Help"},
    {"MENU_1", cm_HelpChartView, "Frequency Chart Help", "DIALOG_5B", "Frequency Chart Help"},
    {"MENU_2", cm_HelpTrendGraph, "Trend Graph Help", "DIALOG_8B", "Trend Graph Help"},
    {"MENU_3", cm_HelpEntryView, "Enter New or Change Old Data Help", "DIALOG_7B", "Enter New or Change Old Data Help"},
};

// The same 17 names that HelpItems uses. The two lists are kept by hand, so a new dialog belongs
// in both: here its layout is checked, there the way to it.
const char* const DialogNames[]
    = {"ABOUT",    "DIALOG_1",  "DIALOG_2",  "DIALOG_3", "DIALOG_4",  "DIALOG_5",  "DIALOG_5A", "DIALOG_5B", "DIALOG_6",
       "DIALOG_7", "DIALOG_7A", "DIALOG_7B", "DIALOG_8", "DIALOG_8A", "DIALOG_8B", "DIALOG_9",  "DIALOG_0"};

class HelpDialogTest : public ProgramTest {};

TEST_F(HelpDialogTest, EveryHelpItemOfEveryMenuOpensItsDialog)
{
    for (const HelpItem& help : HelpItems) {
        SCOPED_TRACE(std::string(help.menu) + " " + std::to_string(help.command));
        const bool mainMenu = std::string_view(help.menu) == "MENUM";
        // The holder has to be open before Front() is asked, since it is then the window whose
        // menu is read and which gets the command.
        if (!mainMenu)
            App().MakeWindow(std::make_unique<MenuHolder>(App().MainWindow(), help.menu));
        Window& receiver = Front();
        const Menu* menu = receiver.GetMenu();
        // Asserted rather than expected: the pointer is followed just below, and a failed
        // assertion ends the test for the remaining rows too.
        ASSERT_NE(menu, nullptr);
        const MenuItem* item = menu->FindCommand(help.command);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text, help.itemText);
        // The About item sits in a popup of its own; the other rows are all found under Help.
        EXPECT_EQ(menu->PopupOf(help.command), help.command == cm_About ? "About" : "Help");
        // A view's Help popup, right-aligned, holds its one item.
        const MenuItem& helpPopup = menu->Popups().back();
        // This holds for the main menu as well, whose last popup also stands at the right. The
        // count of items below is limited to the views, because the main menu's Help popup lists
        // many.
        EXPECT_TRUE(helpPopup.rightAligned);
        if (!mainMenu) {
            EXPECT_EQ(helpPopup.items.size(), 1u);
        }

        Choose(help.command);
        const Dialog* dialog = App().OpenDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Template().name, help.dialogName);
        EXPECT_EQ(dialog->Template().caption, help.caption);
        // Compares addresses: the dialog must belong to the window whose menu was used, which for
        // a view's menu is the holder and not the main window.
        EXPECT_EQ(dialog->Parent(), &receiver);
        // The dialog goes before its parent does. The pointer dialog is not used after this.
        App().CloseDialog();
        EXPECT_EQ(App().OpenDialog(), nullptr);
        if (!mainMenu)
            receiver.CloseWindow();
        // Work left over from closing is done before the next row, which reads Front() anew and
        // would otherwise depend on this one.
        App().ProcessPending();
    }
}

TEST_F(HelpDialogTest, EveryDialogLoadsWithItsTextsInsideTheirRectanglesAndOneOkButton)
{
    for (const char* name : DialogNames) {
        SCOPED_TRACE(name);
        const std::optional<DialogTemplate> dialog = LoadDialogTemplate(name);
        ASSERT_TRUE(dialog.has_value());
        // Points into dialog->controls, which is const and outlives this list within the round.
        std::vector<const DialogControl*> buttons;
        for (const DialogControl& control : dialog->controls)
            if (control.kind == DialogControl::Kind::Button)
                buttons.push_back(&control);
        // Must stop the test on failure, because buttons[0] is read next.
        ASSERT_EQ(buttons.size(), 1u);
        EXPECT_EQ(buttons[0]->text, "OK");
        EXPECT_EQ(buttons[0]->id, 1);
        // Control rectangles count from the dialog's own corner, so the dialog is moved to 0, 0
        // and only its size is kept. Both go through the same conversion to pixels.
        const Rect client = DialogUnitsToPixels({0, 0, dialog->rect.Width(), dialog->rect.Height()});
        for (const DialogControl& control : dialog->controls) {
            if (control.kind != DialogControl::Kind::Text && control.kind != DialogControl::Kind::CentredText)
                continue;
            // What shows of a text: its rectangle, inside the dialog.
            const Rect area = DialogUnitsToPixels(control.rect);
            // Lines are wrapped to the full width of the control but measured against the part
            // inside the dialog. With a control 200 pixels wide of which 180 are inside, a line of
            // 190 passes the wrapping and fails the check.
            const Rect shown = area.Intersected(client);
            const auto lines = WrapText(control.text, area.Width());
            EXPECT_LE(int(lines.size()) * TextHeight(), shown.Height()) << "too many lines: " << control.text;
            for (const std::string& line : lines)
                EXPECT_LE(TextWidth(line), shown.Width()) << "too wide: " << line;
        }
    }
    // Names match without regard to case.
    ASSERT_TRUE(LoadDialogTemplate("dialog_5b").has_value());
    // The template carries its own spelling of the name, not the one it was asked for.
    EXPECT_EQ(LoadDialogTemplate("dialog_5b")->name, "DIALOG_5B");
}

TEST_F(HelpDialogTest, TheTextsOfEveryDialogStandApart)
{
    // A dialog's texts are clipped to their rectangles, which they fit (the test above):
    // the parts that their lines fill must not meet.
    for (const char* name : DialogNames) {
        SCOPED_TRACE(name);
        const std::optional<DialogTemplate> dialog = LoadDialogTemplate(name);
        ASSERT_TRUE(dialog.has_value());
        // The parts filled so far, each with its text for the failure message.
        std::vector<std::pair<Rect, std::string>> filled;
        for (const DialogControl& control : dialog->controls) {
            if (control.kind != DialogControl::Kind::Text && control.kind != DialogControl::Kind::CentredText)
                continue;
            const Rect area = DialogUnitsToPixels(control.rect);
            const std::vector<std::string> lines = WrapText(control.text, area.Width());
            // Stays 0 for a text without lines, which then fills an empty rectangle and can meet
            // nothing.
            int widest = 0;
            for (const std::string& line : lines)
                widest = std::max(widest, TextWidth(line));
            // A centred text is as wide as its widest line, with half the rest on its left: in an
            // area from 10 to 110 with a widest line of 60, it starts at 10 + (100 - 60) / 2 = 30.
            const int left = control.kind == DialogControl::Kind::CentredText ? area.left + (area.Width() - widest) / 2
                                                                              : area.left;
            const Rect occupied{left, area.top, left + widest, area.top + int(lines.size()) * TextHeight()};
            for (const auto& [other, text] : filled)
                EXPECT_TRUE(occupied.Intersected(other).IsEmpty()) << control.text << " meets " << text;
            // Added after the comparison, so that a text is not compared with itself and each pair
            // is looked at once.
            filled.push_back({occupied, control.text});
        }
    }
}

// The ink columns of a row band of the dialog's picture: the first and the last.
std::pair<int, int> InkColumns(const Surface& surface, const Rect& band)
{
    // Both start outside the band, so a band without ink comes back with first greater than last:
    // for columns 10 to 19 that is {20, 9}. Callers must check this before using the columns.
    int first = band.right;
    int last = band.left - 1;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            if (surface.PixelAt(x, y) != White) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST_F(HelpDialogTest, AboutShowsTheProductVersionIconFrameAndCreditsCentred)
{
    Choose(cm_About);
    const Dialog* about = App().OpenDialog();
    ASSERT_NE(about, nullptr);
    const std::vector<std::string> texts = about->Texts();
    // The texts are read by index below, so their number is settled first.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "Tallyhex Analyzer");
    EXPECT_EQ(texts[1], "for MS-Windows 3.0 and Up");
    EXPECT_EQ(texts[2], "The built-in history is a generated sample, not the draws of a real game.");
    // The wording of these two is left open; they just have to be there.
    EXPECT_FALSE(texts[3].empty());
    EXPECT_FALSE(texts[4].empty());
    EXPECT_EQ(texts[5], "Version " TALLYHEX_VERSION);

    const Surface& picture = about->GetSurface();
    for (const DialogControl& control : about->Template().controls) {
        const Rect area = DialogUnitsToPixels(control.rect);
        switch (control.kind) {
        case DialogControl::Kind::CentredText: {
            const auto [first, last] = InkColumns(picture, area);
            ASSERT_LE(first, last) << control.text << " is not drawn";
            // The two margins may differ by 2 pixels, as an odd remainder cannot be halved and
            // glyphs may have blank columns at their sides. The 1 is taken off because area.right
            // lies past the area while last is a column with ink: ink from 30 to 88 in an area
            // from 10 to 110 leaves 20 and 21.
            EXPECT_NEAR(first - area.left, area.right - 1 - last, 2) << control.text << " is not centred";
            break;
        }
        case DialogControl::Kind::Icon: {
            const Bitmap icon = LoadBitmap("HX");
            ASSERT_FALSE(icon.IsEmpty());
            // Four samples instead of the whole icon. The point 5, 27 is off the diagonal, so it
            // can show swapped axes, which the other three cannot. Pixels are stored row by row:
            // in an icon 32 wide it is number 27 * 32 + 5 = 869.
            for (const auto& [x, y] : {std::pair{0, 0}, {16, 16}, {31, 31}, {5, 27}})
                EXPECT_EQ(picture.PixelAt(area.left + x, area.top + y),
                          Colour::FromPixel(icon.pixels[std::size_t(y) * icon.width + x]))
                    << x << ", " << y;
            break;
        }
        case DialogControl::Kind::Frame:
            for (const Point corner : {Point{area.left, area.top}, Point{area.right - 2, area.bottom - 2}})
                EXPECT_EQ(picture.PixelAt(corner.x, corner.y), Black);
            // Two pixels in from the corner the ground shows again: the frame is a thin outline
            // and is not filled.
            EXPECT_EQ(picture.PixelAt(area.left + 2, area.top + 2), White);
            break;
        default:
            break;
        }
    }
}

// Reads the size from the head of a PNG: after the 8-byte signature and the 8 bytes of length and
// type of the IHDR chunk come the width at 16 and the height at 20, so 24 bytes are needed.
// Shorter input gives {0, 0}, which matches no real dialog.
std::pair<int, int> PngSize(const std::string& png)
{
    if (png.size() < 24)
        return {0, 0};
    // Plain char may be signed; without the cast a byte from 0x80 up would turn negative and spoil
    // the bits above it.
    auto byte = [&](std::size_t at) { return int(static_cast<unsigned char>(png[at])); };
    // PNG stores numbers with the highest byte first: 0, 0, 1, 64 is 1 << 8 | 64 = 320.
    auto word = [&](std::size_t at) { return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3); };
    return {word(16), word(20)};
}

TEST_F(HelpDialogTest, WhileADialogIsOpenItsParentTakesNoInputUntilItIsClosed)
{
    Click(id_FrequencyAnalyses);
    Choose(cm_HelpFrequency);
    ASSERT_NE(App().OpenDialog(), nullptr);
    const std::string state = StateJson(App());
    // Looks for the start of the dialog's entry only, up to the first words of its text, so the
    // rest of the help can be reworded.
    EXPECT_NE(state.find(R"("dialog":{"name":"DIALOG_1","caption":"Frequency Analyses Help","texts":["Analyze how)"),
              std::string::npos)
        << state;

    // The screenshot is the dialog's own picture.
    std::string screenshot;
    std::string error;
    ASSERT_TRUE(App().Screenshot(screenshot, error)) << error;
    const Rect dialogArea = DialogUnitsToPixels(App().OpenDialog()->Template().rect);
    EXPECT_EQ(PngSize(screenshot), std::pair(dialogArea.Width(), dialogArea.Height()));

    // Each would have an effect without the dialog: the menu choice sets TimePeriod to 5 and the
    // exit button sets ViewState to 0, as the end of the test shows.
    Choose(cm_PastSixWeeks);
    LeftPress(100, 100);
    Click(id_ExitView);
    EXPECT_EQ(TimePeriod, 1);
    EXPECT_EQ(ViewState, 1);
    EXPECT_EQ(App().Windows().size(), 2u);

    // Closes the dialog by a play event, where the first test calls CloseDialog itself.
    ASSERT_TRUE(ApplyEvent(App(), {PlayEvent::Kind::DialogClose, 0, {}, 0}, error)) << error;
    EXPECT_EQ(App().OpenDialog(), nullptr);
    EXPECT_NE(StateJson(App()).find(R"("dialog":null)"), std::string::npos);
    // The same choice and the same button work now, which shows that it was the dialog that held
    // them back before.
    Choose(cm_PastSixWeeks);
    EXPECT_EQ(TimePeriod, 5);
    Click(id_ExitView);
    EXPECT_EQ(ViewState, 0);
}

}  // namespace
