#pragma once

#include "framework/analyzer_window.h"

// How many times each number was drawn in the chosen time period, as bars over a count axis
// that starts at the least count of the period.
class TFrequencyWindow : public TAnalyzerWindow {
public:
    TFrequencyWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
};
