/*
 * Counts how often each number came up in the period chosen by TimePeriod and presents the counts
 * as bars and as spoken lines. The constructor starts with the longest period; Paint recounts from
 * TwoYearWindow on each run, so no stored result has to follow a change of period or bonus mode.
 * Speech, axis and bars share one NumberCount.
 */
#include "views/frequency_analyzer.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_history.h"
#include "views/bar_chart.h"

#include <algorithm>
#include <iterator>

namespace {

// Indexed by TimePeriod, which starts at 1, so entry 0 is a filler; the order must match
// PeriodStart.
const char* const PeriodLabels[6] = {"",
                                     "Past 2 Years (208 Draws)",
                                     "Past Year (104 Draws)",
                                     "Past 6 Months (52 Draws)",
                                     "Past 3 Months (26 Draws)",
                                     "Past 6 Weeks (12 Draws)"};

}  // namespace

TFrequencyWindow::TFrequencyWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 1;
    AddButton(id_BonusIncluded, "Bonus  Numbers  INCLUDED", 7, 395, 250, 40);
    AddButton(id_BonusExcluded, "Bonus  Numbers  EXCLUDED", 257, 395, 250, 40);
    AddButton(id_ExitView, "Exit", 507, 395, 125, 40);
    SetMenu(LoadMenu("menu1"));
    SetKeyboardSteps("Up and Down read the counts line by line. The Time Period menu chooses the period; the Bonus "
                     "Numbers buttons count the bonus number or leave it out. "
                     + CommonKeys());
    TimePeriod = 1;
}

void TFrequencyWindow::Paint(DeviceContext& dc)
{
    BarChart::DrawFrame(dc, Yellow, 0, 265);
    dc.SetTextColour(DarkRed);
    dc.TextOut(450, 5, PeriodLabels[TimePeriod]);

    BarChart::NumberCounts NumberCount{};
    // Entry 208, the newest draw, is counted too; periods differ only in their first entry.
    BarChart::CountNumbers(NumberCount, &TwoYearWindow[PeriodStart[TimePeriod]], &TwoYearWindow[208], BonusMode);
    Say([&] {
        std::vector<std::string> lines{std::string(PeriodLabels[TimePeriod]) + ", " + BonusPhrase() + ": "
                                       + HighestAndLowest(NumberCount, Times)};
        std::ranges::move(BarChart::CountLines(NumberCount), std::back_inserter(lines));
        return lines;
    });

    const auto [highest, least] = BarChart::CountRangeOf(NumberCount);
    const int scale = BarChart::CountScale(331, highest - least);
    const int labelStep = BarChart::LabelStep(scale);

    dc.SetTextColour(Navy);
    dc.TextOut(150, 5, "Bonus Numbers:");
    BarChart::DrawCountTicks(dc, scale, least, labelStep, 8, 3);
    dc.TextOut(8, 350, NumberField(least, 3));

    // A bar shows the excess over the least count: with a least of 20 and a scale of 15, a count
    // of 26 stands 90 pixels high.
    for (int n = 54; n >= 1; --n)
        BarChart::DrawCountBar(dc, n, (NumberCount[n] - least) * scale, Purple, 41, NumberCount[n] != least);
}
