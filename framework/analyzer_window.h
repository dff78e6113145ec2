#pragma once

#include "framework/colours.h"
#include "platform/application.h"
#include "platform/graphics.h"
#include "platform/window.h"

#include <string>
#include <vector>

// The base of every window of the program, the main window and each view. All of them answer
// from one shared message table; a handler learns which view is open from ViewState.
class TAnalyzerWindow : public Window {
public:
    TAnalyzerWindow(Window* parent, std::string caption);

    // The main window's emblem; empty in every view.
    Bitmap LogoBitmap;

    std::string ClassName() const override { return "TAnalyzerWindow"; }
    // The one class of all windows: light grey background, the icon HX; while the class is
    // defined, the window being created loads BITMAP_1.
    void GetWindowClass(WindowClass& windowClass) override;
    const ResponseTable& Responses() const override { return SharedTable; }
    // The Bonus buttons and the items of the Number to Test and Time Period menus are choices,
    // the shared selection's in force.
    std::optional<bool> ButtonChosen(int id) const override;
    std::optional<bool> CommandChosen(int command) const override;

    static const ResponseTable SharedTable;

    // Drawing primitives: each leaves the device context's pen and brush as it found them.
    static void DrawLine(DeviceContext& dc, int x1, int y1, int x2, int y2, PenStyle style, int width, Colour colour);
    static void FillBox(DeviceContext& dc, int left, int top, int right, int bottom, int width, Colour colour);
    static void FrameBox(DeviceContext& dc, int left, int top, int right, int bottom, int width, Colour colour);
    void BlitBitmap(DeviceContext& dc, int x, int y, const Bitmap& bitmap) const;

    // Repaints the analysis area, above the row of buttons, without erasing it.
    void InvalidateAnalysisArea();
    // Greys the About and help items of this window's menu while a view is open over it.
    void DisableMainMenu();

protected:
    // The keyboard's way to the numbers picked with the mouse: while no candidate is shown, an
    // arrow key shows KeyCandidate at start; then the arrows move it, Up and Down by one number,
    // Left and Right by columnStep numbers, within 1..54. Space, Return and Enter pick it as a
    // left press would, Shift+Space and the context-menu key as a right press would.
    enum class CandidateKey { Other, Moved, LeftPick, RightPick };
    static CandidateKey ApplyCandidateKey(const Message& key, int start, int columnStep);
    // The candidate in words, when one is shown.
    static void SayCandidate(std::vector<std::string>& lines);

    // Shared handlers.
    void ExitView();
    void ExitSubView();
    void SetTestedNumber(const Message& message);
    void SetTimePeriod(const Message& message);
    void BonusIncluded();
    void BonusExcluded();
    void NumberDown();
    void NumberUp();
    void GenerateRandom();
    void Destroyed();
    // The window system's close and the Escape key take the steps of the window's own way out.
    void LeaveAsked(const Message& message);
    // About and the help items: runs the command's dialog modally, with this window as parent.
    void OpenHelpDialog(const Message& message);

    // Internal commands that redraw the changing part of the open view through a device
    // context of their own; each is defined in the unit of the view that owns it.
    void RedrawPatterns();
    void RedrawSkipping();

    // Shows a new selection in the open view: the Patterns view and the Skipping Habit Table
    // redraw through their internal commands, every other view repaints its analysis area.
    void ShowNewSelection(bool patternsRedraws);

    // The three date-selection views (views/date_selection.cpp): their one painter, the drawing of
    // the selected draw's date, numbers and month (cm_ShowSelectedDate), the opening of the
    // second-level view and the walk through the history.
    void PaintCalendarFrame(DeviceContext& dc);
    void ShowSelectedDate();
    void OpenSubView();
    void OneDrawBack();
    void OneDrawAhead();
    void EightDrawsBack();
    void EightDrawsAhead();
    void FirstDraw();
    void LastDraw();
    void GoBack(const Message& message);
    void GoForward(const Message& message);

    // The data-entry view (views/data_entry.cpp): applies the last mouse press to the entry and
    // draws the entry, its highlights and whether it can be saved (cm_EntryClick).
    void EntryClick();

private:
    // Moves the selection by a number of draws (negative: back), within what the open date view
    // reaches; nothing moves while a second-level view is open.
    void MoveSelection(int draws);
};

// Sends an internal command to the main window, which delivers it to the open view.
void SendInternalCommand(int command);
