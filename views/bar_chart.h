#pragma once

#include "platform/graphics.h"

#include <array>

// The per-number bar chart that several views share: number n's two-character label stands
// at x = 10n + 55, its first character at y = 363 above its second at y = 376; its bar at
// x = 10n + 59 rises from y = 355 over the count axis at y = 357.
namespace BarChart {

// How often each number was drawn; counter 0 takes the numbers of missing draws and is never shown.
using Counts = std::array<int, 55>;

int BarX(int number);

// The label of a number in the current text colour.
void DrawNumberLabel(DeviceContext& dc, int number);
// The axis under the bars, dark green, width 3, from x = 38 to 630, and all 54 labels in yellow.
void DrawNumberAxis(DeviceContext& dc);

// The highest count of the numbers 1..54, at least 1, and the least.
struct CountRange {
    int highest;
    int least;
};
CountRange RangeOf(const Counts& counts);

// The top of a bar of the given height: 355 - height, or 356 for a zero-height bar, which
// leaves a one-pixel stub under the bar's foot.
int BarTop(int height);

// Scale of an integer count axis: available pixels over the range, at least 1 (also for a
// range of 0, where every bar has height 0), and the label step that keeps labels more than
// 16 pixels apart, for an integer or a real scale (pixels per count).
int CountScale(int available, int range);
int LabelStep(double scale);

// The ticks of the count axis: one for each count above the least, count least + t standing
// Trunc(t * scale) pixels above the base line at y = 355 (a real scale accumulates), up to 334
// pixels. A count that is a multiple of labelStep gets a long tick and its label, right-aligned
// in labelWidth characters at x = labelX, in the current text colour; the others a short tick.
void DrawCountTicks(DeviceContext& dc, double scale, int least, int labelStep, int labelX, int labelWidth);

// The bars of the numbers 54 down to 1, purple, width 3: each rises Trunc((count - least) *
// scale) pixels from the base line; a bar above the least count gets a dotted magenta guide
// line to the count axis.
void DrawBars(DeviceContext& dc, const Counts& counts, int least, double scale);

}  // namespace BarChart
