#pragma once

#include "framework/analyzer_window.h"

// The three views in which the user walks through the history and picks the date of a draw for
// a chart, a graph or the data entry. They share one picture, one table of buttons and menu
// commands in front of the shared one, and the drawing of the selected draw's date, numbers and
// month (cm_ShowSelectedDate).
class TDateSelectionWindow : public TAnalyzerWindow {
public:
    void Paint(DeviceContext& dc) override;
    const ResponseTable& Responses() const override { return DateSelectionTable; }

protected:
    using TAnalyzerWindow::TAnalyzerWindow;

private:
    static const ResponseTable DateSelectionTable;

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
    // Moves the selection by a number of draws (negative: back), within what the open date view
    // reaches; nothing moves while a second-level view is open.
    void MoveSelection(int draws);
};

// Picks the end date of the Frequency Chart; starts on the last draw.
class TChartDateWindow : public TDateSelectionWindow {
public:
    TChartDateWindow(Window* parent, std::string caption);
};

// Picks one of the last 208 draws, or the next one, for the data entry; starts on the last draw.
class TEntryDateWindow : public TDateSelectionWindow {
public:
    TEntryDateWindow(Window* parent, std::string caption);
};

// Picks the start date of the Trend Graph; starts on the first draw.
class TArchiveDateWindow : public TDateSelectionWindow {
public:
    TArchiveDateWindow(Window* parent, std::string caption);
};
