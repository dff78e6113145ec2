#include "views/frequency_analyzer.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/text.h"
#include "history/draw_history.h"
#include "views/bar_chart.h"

namespace {

const char* const PeriodLabels[6] = {"",
                                     "Past 2 Years (208 Draws)",
                                     "Past Year (104 Draws)",
                                     "Past 6 Months (52 Draws)",
                                     "Past 3 Months (26 Draws)",
                                     "Past 6 Weeks (12 Draws)"};

}  // namespace

TFrequencyWindow::TFrequencyWindow(Window* parent, std::string caption)
    : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 1;
    AddButton(id_BonusIncluded, "Bonus  Numbers  INCLUDED", 7, 395, 250, 40);
    AddButton(id_BonusExcluded, "Bonus  Numbers  EXCLUDED", 257, 395, 250, 40);
    AddButton(id_ExitView, "Exit", 507, 395, 125, 40);
    SetMenu(LoadMenu("menu1"));
    TimePeriod = 1;
}

void TFrequencyWindow::Paint(DeviceContext& dc)
{
    dc.SetBackgroundColour(LightGrey);
    FillBox(dc, 1, 1, 637, 439, 3, Red);
    BarChart::DrawNumberAxis(dc);

    dc.SetTextColour(Blue);
    dc.TextOut(265, 5, BonusMode == 7 ? "Included" : "Excluded");
    DrawLine(dc, 40, 5, 40, 356, PenStyle::Solid, 3, DarkGreen);
    dc.SetTextColour(DarkRed);
    dc.TextOut(450, 5, PeriodLabels[TimePeriod]);

    BarChart::Counts NumberCount{};
    for (int j = PeriodStart[TimePeriod]; j <= 208; ++j)
        for (int k = 1; k <= BonusMode; ++k)
            ++NumberCount[TwoYearWindow[j][k]];

    const auto [highest, least] = BarChart::RangeOf(NumberCount);
    const int scale = BarChart::CountScale(331, highest - least);
    const int labelStep = BarChart::LabelStep(scale);

    dc.SetTextColour(Navy);
    dc.TextOut(150, 5, "Bonus Numbers:");
    BarChart::DrawCountTicks(dc, scale, least, labelStep, 8, 3);
    dc.TextOut(8, 350, NumberField(least, 3));
    BarChart::DrawBars(dc, NumberCount, least, scale);
}
