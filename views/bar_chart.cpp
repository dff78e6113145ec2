/*
 * Draws the parts of a chart with one bar for each number from 1 to 54 and works out their
 * measures. A view has CountNumbers fill its counters, takes the extremes from CountRangeOf, turns
 * their difference into pixels per count and hands DrawCountBar the finished height. DrawFrame has
 * to come first, as it clears the area that the rest is drawn on.
 */
#include "views/bar_chart.h"

#include "framework/analyzer_window.h"
#include "framework/globals.h"
#include "framework/text.h"

namespace BarChart {

namespace {

// With the number of positions fixed, each draw's numbers are counted without a loop.
template <int Positions>
void CountPositions(NumberCounts& counts, const DrawRecord* first, const DrawRecord* last)
{
    // Adds to what the counters already hold, so the caller starts them at zero. When first equals
    // last, one draw is counted; when last lies before first, none.
    for (const DrawRecord* draw = first; draw <= last; ++draw)
#pragma GCC unroll 7
        for (int j = 1; j <= Positions; ++j)
            ++counts[(*draw)[j]];
}

}  // namespace

void CountNumbers(NumberCounts& counts, const DrawRecord* first, const DrawRecord* last, int positions)
{
    if (positions == 7)
        CountPositions<7>(counts, first, last);
    else
        CountPositions<6>(counts, first, last);
}

int BarX(int number) { return 10 * number + 59; }
int LabelX(int number) { return BarX(number) - 4; }

std::vector<std::string> CountLines(const NumberCounts& counts)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= 54; ++n)
        lines.push_back("number " + std::to_string(n) + ": " + std::to_string(counts[n])
                        + (counts[n] == 1 ? " time" : " times"));
    return lines;
}

void DrawFrame(DeviceContext& dc, Colour labelColour, int highlighted, int bonusTextX)
{
    dc.SetBackgroundColour(LightGrey);
    TAnalyzerWindow::FillBox(dc, {1, 1, 637, 439}, 3, Red);
    TAnalyzerWindow::DrawLine(dc, {38, 357}, {630, 357}, {PenStyle::Solid, 3, DarkGreen});
    for (int n = 1; n <= 54; ++n) {
        dc.SetTextColour(n == highlighted ? Yellow : labelColour);
        DrawNumberLabel(dc, n);
    }
    dc.SetTextColour(Blue);
    dc.TextOut(bonusTextX, 5, BonusMode == 7 ? "Included" : "Excluded");
    TAnalyzerWindow::DrawLine(dc, {40, 5}, {40, 356}, {PenStyle::Solid, 3, DarkGreen});
}

void DrawNumberLabel(DeviceContext& dc, int number)
{
    const std::string label = NumberField(number, 2);
    const std::string_view characters = label;
    dc.TextOut(LabelX(number), 363, characters.substr(0, 1));
    dc.TextOut(LabelX(number), 376, characters.substr(1, 1));
}

int BarTop(int height)
{
    const int top = 355 - height;
    return top == 355 ? 356 : top;
}

int CountScale(int available, int range)
{
    // Whole pixels per count: 317 over a range of 100 gives 3, so the tallest bar is 300 high.
    const int scale = range > 0 ? available / range : 0;
    return scale == 0 ? 1 : scale;
}

// The added 1 keeps the step, a divisor later, from being 0: scale 20 gives 0 + 1 = 1, scale 7
// gives 2 + 1 = 3, which puts labels 21 pixels apart.
int LabelStep(double scale) { return int(16 / scale) + 1; }

void DrawCountTicks(DeviceContext& dc, double scale, int least, int labelStep, int labelX, int labelWidth)
{
    // Summing the real scale and truncating only the sum keeps rounding from building up: 2.5 puts
    // ticks at 2, 5 and 7. The scale must be above 0, or the loop never ends.
    double accumulator = 0;
    int y = 0;
    int count = least;
    // count % labelStep, kept up as count grows: a division for every tick was a good part of
    // the axis's cost where the counts are large and the ticks many.
    int phase = least % labelStep;
    while (y + scale < 350) {
        accumulator += scale;
        y = int(accumulator);
        ++count;
        if (++phase == labelStep)
            phase = 0;
        if (y >= 335)
            continue;
        if (phase == 0) {
            dc.TextOut(labelX, 347 - y, NumberField(count, labelWidth));
            TAnalyzerWindow::DrawLine(dc, {35, 355 - y}, {39, 355 - y}, {PenStyle::Solid, 1, Purple});
        } else {
            TAnalyzerWindow::DrawLine(dc, {37, 355 - y}, {39, 355 - y}, {PenStyle::Solid, 1, Purple});
        }
    }
}

CountRange CountRangeOf(const NumberCounts& counts, int leftOut)
{
    // Counts that are all 0 give highest 1 and least 0, hence a range of 1 rather than 0.
    CountRange range{1, 32000};
    for (int n = 1; n <= 54; ++n) {
        if (n == leftOut)
            continue;
        if (counts[n] > range.highest)
            range.highest = counts[n];
        if (counts[n] < range.least)
            range.least = counts[n];
    }
    return range;
}

void DrawCountBar(DeviceContext& dc, int number, int height, Colour colour, int guideLeft, bool guided)
{
    const int x = BarX(number);
    const int top = BarTop(height);
    TAnalyzerWindow::DrawLine(dc, {x, 355}, {x, top}, {PenStyle::Solid, 3, colour});
    if (guided)
        TAnalyzerWindow::DrawLine(dc, {guideLeft, top}, {x, top}, {PenStyle::Dotted, 1, Magenta});
}

}  // namespace BarChart
