#pragma once

#include "framework/analyzer_window.h"

// How many times each number was drawn from the first draw up to the date picked in the date
// view, as bars over a count axis that starts at the least count.
class TFrequencyChartWindow : public TAnalyzerWindow {
public:
    TFrequencyChartWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
};
