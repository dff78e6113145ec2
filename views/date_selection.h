#pragma once

#include "framework/analyzer_window.h"

// The three views in which the user walks through the history and picks the date of a draw for
// a chart, a graph or the data entry. All three paint with PaintCalendarFrame; their buttons
// and menu commands are entries of the shared table.

// Picks the end date of the Frequency Chart; starts on the last draw.
class TChartDateWindow : public TAnalyzerWindow {
public:
    TChartDateWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override { PaintCalendarFrame(dc); }
};

// Picks one of the last 208 draws, or the next one, for the data entry; starts on the last draw.
class TEntryDateWindow : public TAnalyzerWindow {
public:
    TEntryDateWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override { PaintCalendarFrame(dc); }
};

// Picks the start date of the Trend Graph; starts on the first draw.
class TArchiveDateWindow : public TAnalyzerWindow {
public:
    TArchiveDateWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override { PaintCalendarFrame(dc); }
};
