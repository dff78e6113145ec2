#pragma once

#include "framework/analyzer_window.h"

// The trend of the tested number over up to 600 draws from the date picked in the date view:
// a line that sinks one pixel for each draw without the number and climbs for each draw with
// it, so that a number drawn as often as chance expects stays level.
class TTrendGraphWindow : public TAnalyzerWindow {
public:
    TTrendGraphWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
};
