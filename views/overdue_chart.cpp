#include "views/overdue_chart.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_history.h"
#include "views/bar_chart.h"

#include <array>
#include <string>
#include <vector>

namespace {

// Two different scores, and a score and 0, lie at least a thousandth apart: a smaller range is
// rounding left over from equal scores.
constexpr double LeastScoreRange = 1e-6;

}  // namespace

TOverdueWindow::TOverdueWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 4;
    TimePeriod = 1;
    AddButton(id_BonusIncluded, "Bonus  Numbers  INCLUDED", 7, 395, 250, 40);
    AddButton(id_BonusExcluded, "Bonus  Numbers  EXCLUDED", 257, 395, 250, 40);
    AddButton(id_ExitView, "Exit", 507, 395, 125, 40);
    SetMenu(LoadMenu("menu4"));
    SetKeyboardSteps("Up and Down read the ratings line by line, from 0, drawn lately, to 10, overdue. The Bonus "
                     "Numbers buttons count the bonus number or leave it out. "
                     + CommonKeys());
}

void TOverdueWindow::Paint(DeviceContext& dc)
{
    BarChart::DrawFrame(dc, Yellow, 0, 350);

    // Segment p (also its weight) runs from the first entry of period p to the entry before
    // period p + 1. Its divisor is half the length of period p, not the segment's length: 13
    // for the 14 draws of segment 4 and 6 for the 12 of segment 5.
    std::array<double, 55> OverdueScore{};
    const double K = BonusMode / 54.0;  // drawings per number and draw expected by chance
    for (int p = 1; p <= 5; ++p) {
        BarChart::NumberCounts counter{};
        BarChart::CountNumbers(counter, &TwoYearWindow[PeriodStart[p]], &TwoYearWindow[PeriodStart[p + 1] - 1],
                               BonusMode);
        const double D = PeriodHalf[p];
        for (int n = 1; n <= 54; ++n)
            OverdueScore[n] = OverdueScore[n] - p * (counter[n] / D - K);
    }

    double lowest = 0;
    double highest = -200;
    for (int n = 1; n <= 54; ++n) {
        if (OverdueScore[n] < lowest)
            lowest = OverdueScore[n];
        if (OverdueScore[n] > highest)
            highest = OverdueScore[n];
    }
    // The lowest score becomes 0.
    if (lowest < 0) {
        highest -= lowest;
        for (int n = 1; n <= 54; ++n)
            OverdueScore[n] -= lowest;
        lowest = 0;
    }

    dc.SetTextColour(Navy);
    dc.TextOut(235, 5, "Bonus Numbers:");
    // With equal scores every bar has height 0, whatever the scale.
    const double range = highest - lowest;
    int OverdueScale = range > LeastScoreRange ? int(331 / range) : 0;
    if (OverdueScale == 0)
        OverdueScale = 1;

    // One unit of rating is 33 pixels.
    for (int k = 0; k <= 10; ++k) {
        const int y = 355 - 33 * k;
        if (k >= 1)
            DrawLine(dc, {36, y}, {39, y}, {PenStyle::Solid, 1, Blue});
        dc.TextOut(18, 347 - 33 * k, NumberField(k, 2));
    }

    // Bar heights are multiples of 4 pixels; a rating is a bar's height read on the axis.
    std::array<int, 55> heights{};
    for (int n = 54; n >= 1; --n) {
        const int height = 4 * int(OverdueScore[n] * (OverdueScale * 0.25));
        const int y = BarChart::BarTop(height);
        const int x = BarChart::BarX(n);
        DrawLine(dc, {x, 355}, {x, y}, {PenStyle::Solid, 3, DarkRed});
        if (y < 355)
            DrawLine(dc, {45, y - 1}, {x, y - 1}, {PenStyle::Dotted, 1, Magenta});
        heights[n] = height;
    }
    Say([&] {
        const auto rating = [](int height) { return "rating " + FixedPoint(height / 33.0, 1); };
        std::vector<std::string> lines{BonusPhrase() + ": " + HighestAndLowest(heights, rating)};
        for (int n = 1; n <= 54; ++n)
            lines.push_back("number " + std::to_string(n) + ": " + rating(heights[n]));
        return lines;
    });
}
