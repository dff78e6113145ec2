/*
 * Counts the numbers drawn from the start of DrawArchive up to SelectedDraw and presents the
 * counts as bars and as spoken lines. Paint takes the end of the range from shared state:
 * SelectedDraw limits the count while ChartEndText supplies the date shown and spoken, so both
 * must be set for the same draw before it runs.
 */
#include "views/frequency_chart.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_history.h"
#include "views/bar_chart.h"

#include <algorithm>
#include <iterator>

TFrequencyChartWindow::TFrequencyChartWindow(Window* parent, std::string caption)
    : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 11;
    AddButton(id_BonusIncluded, "Bonus INCL", 373, 396, 95, 40);
    AddButton(id_BonusExcluded, "Bonus EXCL", 468, 396, 95, 40);
    AddButton(id_ExitSubView, "Exit", 563, 396, 70, 40);
    SetKeyboardSteps("Up and Down read the counts line by line. The Bonus buttons count the bonus number or leave it "
                     "out. "
                     + CommonKeys());
    SetMenu(LoadMenu("menu_1"));
}

void TFrequencyChartWindow::Paint(DeviceContext& dc)
{
    BarChart::DrawFrame(dc, Yellow, 0, 440);

    dc.SetTextColour(Navy);
    dc.TextOut(50, 5, "Number of Times Numbers Drawn");
    dc.TextOut(5, 395, "From:");
    dc.TextOut(22, 415, "To:");
    dc.TextOut(325, 5, "Bonus Numbers:");

    dc.SetTextColour(Blue);
    dc.TextOut(51, 395, "Wednesday June 3, 1987");
    dc.TextOut(51, 415, ChartEndText);
    dc.SetTextColour(Purple);

    BarChart::NumberCounts counter{};
    // The draw at SelectedDraw is itself counted. The fixed start date in the texts belongs to
    // entry 0, so the two must change together.
    BarChart::CountNumbers(counter, &DrawArchive[0], &DrawArchive[SelectedDraw], BonusMode);
    Say([&] {
        std::vector<std::string> lines{"From Wednesday June 3, 1987 to " + ChartEndText + ", " + BonusPhrase() + ": "
                                       + HighestAndLowest(counter, Times)};
        std::ranges::move(BarChart::CountLines(counter), std::back_inserter(lines));
        return lines;
    });

    const auto [largest, smallest] = BarChart::CountRangeOf(counter);
    // All counts equal leave no range: the scale of a range of 1 keeps every bar at the base line.
    const int range = largest > smallest ? largest - smallest : 1;
    // The scale stays fractional because a whole one would drop to 0 once the range passed 331.
    // With a range of 40 it is 8.275, and a count 10 above the smallest gets int(82.75) = 82
    // pixels. The floor of 0.1 takes effect only for ranges above 3310.
    double ChartScale = 331.0 / range;
    if (ChartScale < 0.1)
        ChartScale = 0.1;
    const int LabelStep = BarChart::LabelStep(ChartScale);

    BarChart::DrawCountTicks(dc, ChartScale, smallest, LabelStep, 3, 4);
    dc.TextOut(3, 355, NumberField(smallest, 4));
    for (int n = 54; n >= 1; --n)
        BarChart::DrawCountBar(dc, n, int((counter[n] - smallest) * ChartScale), Purple, 41, counter[n] != smallest);
}
