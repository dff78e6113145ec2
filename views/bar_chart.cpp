#include "views/bar_chart.h"

#include "framework/analyzer_window.h"
#include "framework/text.h"

namespace BarChart {

int BarX(int number) { return 10 * number + 59; }

void DrawNumberLabel(DeviceContext& dc, int number)
{
    const std::string label = NumberField(number, 2);
    dc.TextOut(10 * number + 55, 363, label.substr(0, 1));
    dc.TextOut(10 * number + 55, 376, label.substr(1, 1));
}

void DrawNumberAxis(DeviceContext& dc)
{
    TAnalyzerWindow::DrawLine(dc, 38, 357, 630, 357, PenStyle::Solid, 3, DarkGreen);
    dc.SetTextColour(Yellow);
    for (int n = 1; n <= 54; ++n)
        DrawNumberLabel(dc, n);
}

CountRange RangeOf(const Counts& counts)
{
    CountRange range{1, 32000};
    for (int n = 1; n <= 54; ++n) {
        if (counts[n] > range.highest)
            range.highest = counts[n];
        if (counts[n] < range.least)
            range.least = counts[n];
    }
    return range;
}

int BarTop(int height)
{
    const int top = 355 - height;
    return top == 355 ? 356 : top;
}

int CountScale(int available, int range)
{
    const int scale = range > 0 ? available / range : 0;
    return scale == 0 ? 1 : scale;
}

int LabelStep(double scale) { return int(16 / scale) + 1; }

void DrawCountTicks(DeviceContext& dc, double scale, int least, int labelStep, int labelX, int labelWidth)
{
    double accumulator = 0;
    int y = 0;
    int count = least;
    while (y + scale < 350) {
        accumulator += scale;
        y = int(accumulator);
        ++count;
        if (y >= 335)
            continue;
        if (count % labelStep == 0) {
            dc.TextOut(labelX, 347 - y, NumberField(count, labelWidth));
            TAnalyzerWindow::DrawLine(dc, 35, 355 - y, 39, 355 - y, PenStyle::Solid, 1, Purple);
        } else {
            TAnalyzerWindow::DrawLine(dc, 37, 355 - y, 39, 355 - y, PenStyle::Solid, 1, Purple);
        }
    }
}

void DrawBars(DeviceContext& dc, const Counts& counts, int least, double scale)
{
    for (int n = 54; n >= 1; --n) {
        const int x = BarX(n);
        const int top = BarTop(int((counts[n] - least) * scale));
        TAnalyzerWindow::DrawLine(dc, x, 355, x, top, PenStyle::Solid, 3, Purple);
        if (counts[n] != least)
            TAnalyzerWindow::DrawLine(dc, 41, top, x, top, PenStyle::Dotted, 1, Magenta);
    }
}

}  // namespace BarChart
