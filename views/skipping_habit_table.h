#pragma once

#include "framework/analyzer_window.h"

#include <array>
#include <cstdint>

// How many draws the tested number skips between two of its drawings: one cell per skip of
// 0..98 draws and one for 99 or more, counting the skips that end in the chosen period and
// the skip still running at the last draw.
class TSkippingWindow : public TAnalyzerWindow {
public:
    TSkippingWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
    const ResponseTable& Responses() const override { return SkippingTable; }

private:
    static const ResponseTable SkippingTable;

    // Computes and draws the table (cm_RedrawSkipping).
    void RedrawSkipping();
};

// The skip counts of TestedNumber over the whole history, for TimePeriod and BonusMode:
// entry g counts skips of g draws, entry 99 those of 99 draws or more.
std::array<std::int16_t, 100> CountSkips();
