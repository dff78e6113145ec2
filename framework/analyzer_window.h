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

    // Drawing primitives: each leaves the device context's pen and brush as it found them. A box
    // is bordered by a solid pen of the given width and colour along its four corners.
    static void DrawLine(DeviceContext& dc, Point from, Point to, const Pen& pen);
    static void FillBox(DeviceContext& dc, const Rect& box, int width, Colour colour);  // light grey inside
    static void FrameBox(DeviceContext& dc, const Rect& box, int width, Colour colour);  // the inside untouched
    void BlitBitmap(DeviceContext& dc, Point topLeft, const Bitmap& bitmap) const;

    // Repaints the analysis area, above the row of buttons, without erasing it.
    void InvalidateAnalysisArea();
    // Greys the About and help items of this window's menu while a view is open over it.
    void DisableMainMenu();

protected:
    // Shared handlers.
    void ExitView();
    void ExitSubView();
    void SetTestedNumber(const Message& message);
    void SetTimePeriod(const Message& message);
    void BonusIncluded();
    void BonusExcluded();
    void NumberDown();
    void NumberUp();
    void Destroyed();
    // The window system's close and the Escape key take the steps of the window's own way out.
    void LeaveAsked(const Message& message);
    // About and the help items: runs the command's dialog modally, with this window as parent.
    void OpenHelpDialog(const Message& message);

    // Shows a new selection in the open view: the Patterns view and the Skipping Habit Table
    // redraw through their internal commands, every other view repaints its analysis area.
    void ShowNewSelection(bool patternsRedraws);
};

// Sends an internal command to the main window, which delivers it to the open view.
void SendInternalCommand(int command);
