#pragma once

#include "framework/analyzer_window.h"

// Rates every number from 0 (hot) to 10 (cold, overdue) by how much less often than expected
// it was drawn over the last two years, recent draws weighing more.
class TOverdueWindow : public TAnalyzerWindow {
public:
    TOverdueWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
};
