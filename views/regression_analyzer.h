#pragma once

#include "framework/analyzer_window.h"

// For the tested number, in each of the five time periods at once: the least-squares line of
// its drawings draw by draw, with its slope, the correlation and the frequency, over a chart of
// the last 208 draws that marks each draw in which the number was drawn.
class TRegressionWindow : public TAnalyzerWindow {
public:
    TRegressionWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
};
