#pragma once

#include "framework/analyzer_window.h"
#include "views/bar_chart.h"

#include <cstdint>
#include <optional>

// How many times each number was drawn from the first draw up to the date picked in the date
// view, as bars over a count axis that starts at the least count.
class TFrequencyChartWindow : public TAnalyzerWindow {
public:
    TFrequencyChartWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;

private:
    // What the kept counts were counted for.
    struct CountedDraws {
        std::uint32_t historyRevision;
        int lastDraw;
        int positions;
        bool operator==(const CountedDraws&) const = default;
    };

    // Each number's count from the first draw to SelectedDraw in BonusMode. Counting up to 9362
    // draws was a good part of a paint, so the counts are kept and made again only when the
    // history, the date or the mode differs from what they were made for.
    const BarChart::NumberCounts& Counts();

    std::optional<CountedDraws> countedFor_;
    BarChart::NumberCounts counts_{};
};
