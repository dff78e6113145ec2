/*
 * Gives the analyzer's windows their common behaviour: drawing helpers, the exits, and the choice
 * of number, period and bonus. The response table leads buttons, commands and messages to the
 * methods; those for a choice store it in shared state and then call ShowNewSelection to redraw.
 * ViewState tells which view is open, with 0 for the main window and 11 to 13 for the sub-views,
 * and the exits set it back before they close the window.
 */
#include "framework/analyzer_window.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "platform/resources.h"

// Where a range of commands shares one method, the method tells them apart by the id in the
// message.
const ResponseTable TAnalyzerWindow::SharedTable{
    OnButton<TAnalyzerWindow>(id_ExitView, &TAnalyzerWindow::ExitView),
    OnButton<TAnalyzerWindow>(id_ExitSubView, &TAnalyzerWindow::ExitSubView),
    OnButton<TAnalyzerWindow>(id_BonusIncluded, &TAnalyzerWindow::BonusIncluded),
    OnButton<TAnalyzerWindow>(id_BonusExcluded, &TAnalyzerWindow::BonusExcluded),
    OnButton<TAnalyzerWindow>(id_NumberDown, &TAnalyzerWindow::NumberDown),
    OnButton<TAnalyzerWindow>(id_NumberUp, &TAnalyzerWindow::NumberUp),
    OnCommands<TAnalyzerWindow>(cm_TestNumber1, cm_TestNumber54, &TAnalyzerWindow::SetTestedNumber),
    OnCommands<TAnalyzerWindow>(cm_PastTwoYears, cm_SinceFirstDraw, &TAnalyzerWindow::SetTimePeriod),
    OnCommands<TAnalyzerWindow>(cm_HelpFrequency, cm_HelpRandom, &TAnalyzerWindow::OpenHelpDialog),
    OnCommands<TAnalyzerWindow>(cm_HelpChartDate, cm_HelpChartView, &TAnalyzerWindow::OpenHelpDialog),
    OnCommands<TAnalyzerWindow>(cm_HelpEntryDate, cm_HelpEntryView, &TAnalyzerWindow::OpenHelpDialog),
    OnCommands<TAnalyzerWindow>(cm_HelpArchivesDate, cm_HelpTrendGraph, &TAnalyzerWindow::OpenHelpDialog),
    OnMessage<TAnalyzerWindow>(MessageKind::Destroy, &TAnalyzerWindow::Destroyed),
    OnMessage<TAnalyzerWindow>(MessageKind::Close, &TAnalyzerWindow::LeaveAsked),
    OnMessage<TAnalyzerWindow>(MessageKind::Escape, &TAnalyzerWindow::LeaveAsked),
    OnCommand<TAnalyzerWindow>(cm_About, &TAnalyzerWindow::OpenHelpDialog),
};

TAnalyzerWindow::TAnalyzerWindow(Window* parent, std::string caption) : Window(parent, std::move(caption)) {}

// Also loads the logo, which Destroyed lets go.
void TAnalyzerWindow::GetWindowClass(WindowClass& windowClass)
{
    windowClass.background = LightGrey;
    windowClass.iconName = "HX";
    LogoBitmap = LoadBitmap("bitmap_1");
}

// Drawn with the pen as given, the one selected never changed: selecting it and putting the other
// back cost the views' hundreds of lines more than their pixels.
void TAnalyzerWindow::DrawLine(DeviceContext& dc, Point from, Point to, const Pen& pen) { dc.Line(from, to, pen); }

// Width and colour are the outline's; the inside is painted light grey over whatever was there.
void TAnalyzerWindow::FillBox(DeviceContext& dc, const Rect& box, int width, Colour colour)
{
    dc.Rectangle(box, {PenStyle::Solid, width, colour}, {LightGrey});
}

// Draws four separate lines, so that the inside of the box, unlike in FillBox, keeps its pixels.
void TAnalyzerWindow::FrameBox(DeviceContext& dc, const Rect& box, int width, Colour colour)
{
    DrawingStateSaver saved(dc);
    dc.SelectPen({PenStyle::Solid, width, colour});
    dc.MoveTo(box.left, box.top);
    dc.LineTo(box.right, box.top);
    dc.LineTo(box.right, box.bottom);
    dc.LineTo(box.left, box.bottom);
    dc.LineTo(box.left, box.top);
}

void TAnalyzerWindow::BlitBitmap(DeviceContext& dc, Point topLeft, const Bitmap& bitmap) const
{
    dc.CopyBitmap(topLeft.x, topLeft.y, bitmap);
}

// Leaves out 3 pixels at the left, top and right of the 640x440 client area and the 46 rows at its
// foot.
void TAnalyzerWindow::InvalidateAnalysisArea() { InvalidateRect({3, 3, 637, 394}, false); }

// Greys the commands that ExitView enables again through the parent's menu; the two have to cover
// the same ones, or a command stays grey after the view is left.
void TAnalyzerWindow::DisableMainMenu()
{
    Menu* menu = GetMenu();
    if (!menu)
        return;
    menu->Gray(cm_About);
    for (int command = cm_HelpFrequency; command <= cm_HelpRandom; ++command)
        menu->Gray(command);
}

namespace {

// Enables a command in the menu of a window's parent; a command the menu lacks is passed over.
void EnableInParent(Window& window, int command)
{
    if (Window* parent = window.Parent(); parent && parent->GetMenu())
        parent->GetMenu()->Enable(command);
}

}  // namespace

void TAnalyzerWindow::ExitView()
{
    // A sub-view is left through ExitSubView first, so the request is ignored while one is open.
    if (ViewState >= 11)
        return;
    EnableInParent(*this, cm_About);
    for (int command = cm_HelpFrequency; command <= cm_HelpRandom; ++command)
        EnableInParent(*this, command);
    ViewState = 0;
    CloseWindow();
}

// Goes back one level only: from a sub-view to the date view it was opened from, not to the main
// window.
void TAnalyzerWindow::ExitSubView()
{
    for (int step = 0; step < 4; ++step) {
        EnableInParent(*this, cm_Back100 + step);
        EnableInParent(*this, cm_Forward100 + step);
    }
    // Each sub-view has its own way back, 11 to 5, 12 to 8 and 13 to 7, and the help command of
    // that date view is enabled with it.
    switch (ViewState) {
    case 11:
        ViewState = 5;
        EnableInParent(*this, cm_HelpChartDate);
        break;
    case 12:
        ViewState = 8;
        EnableInParent(*this, cm_HelpArchivesDate);
        break;
    case 13:
        ViewState = 7;
        EnableInParent(*this, cm_HelpEntryDate);
        break;
    default:
        break;
    }
    CloseWindow();
}

// Turns a close or Escape into a press of the first exit button the window has, so that leaving
// takes the same path as a click. With no such button nothing happens and the window stays.
void TAnalyzerWindow::LeaveAsked(const Message& message)
{
    // A view's own Exit button; the main window's "Exit Program" on a close, but not on Escape.
    for (const int exit : {id_ExitView, id_ExitSubView, id_ExitProgram})
        if (HasButton(exit) && (exit != id_ExitProgram || message.kind == MessageKind::Close)) {
            Dispatch({MessageKind::Button, exit, {}});
            return;
        }
}

// Patterns (6) and the Skipping Habit Table (9) redraw through their internal commands, other
// views by a repaint. Callers pass false when the choice came from a menu; Patterns then only has
// its area repainted.
void TAnalyzerWindow::ShowNewSelection(bool patternsRedraws)
{
    if (patternsRedraws && ViewState == 6)
        SendInternalCommand(cm_RedrawPatterns);
    else if (ViewState == 9)
        SendInternalCommand(cm_RedrawSkipping);
    else
        InvalidateAnalysisArea();
}

void TAnalyzerWindow::SetTestedNumber(const Message& message)
{
    // The id is the number plus 600, so 613 selects 13; CommandChosen relies on the same offset.
    TestedNumber = std::int16_t(message.id - 600);
    ShowNewSelection(false);
}

void TAnalyzerWindow::SetTimePeriod(const Message& message)
{
    TimePeriod = std::int16_t(message.id - 100);
    ShowNewSelection(false);
}

void TAnalyzerWindow::BonusIncluded()
{
    BonusMode = 7;
    ShowNewSelection(true);
}

// True or false for the two bonus buttons, empty for a button that is no choice. In mode 6 the
// excluded button gives false == false, hence true.
std::optional<bool> TAnalyzerWindow::ButtonChosen(int id) const
{
    if (id == id_BonusIncluded || id == id_BonusExcluded)
        return (id == id_BonusIncluded) == (BonusMode == 7);
    return std::nullopt;
}

std::optional<bool> TAnalyzerWindow::CommandChosen(int command) const
{
    if (command >= cm_TestNumber1 && command <= cm_TestNumber54)
        return TestedNumber == command - 600;
    if (command >= cm_PastTwoYears && command <= cm_SinceFirstDraw)
        return TimePeriod == command - 100;
    return std::nullopt;
}

void TAnalyzerWindow::BonusExcluded()
{
    BonusMode = 6;
    ShowNewSelection(true);
}

// Steps round the range 1 to 54: below 1 comes 54, and in NumberUp above 54 comes 1.
void TAnalyzerWindow::NumberDown()
{
    TestedNumber = TestedNumber <= 1 ? 54 : std::int16_t(TestedNumber - 1);
    ShowNewSelection(true);
}

void TAnalyzerWindow::NumberUp()
{
    TestedNumber = TestedNumber >= 54 ? 1 : std::int16_t(TestedNumber + 1);
    ShowNewSelection(true);
}

void TAnalyzerWindow::Destroyed() { LogoBitmap = {}; }

// Goes through the application, so that code without a window at hand can ask for a redraw too.
void SendInternalCommand(int command) { GetApplication().SendCommand(command); }
