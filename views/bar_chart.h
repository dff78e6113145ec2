#pragma once

#include "history/draw_history.h"
#include "platform/graphics.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The per-number bar chart that several views share: number n's two-character label stands
// at x = 10n + 55, its first character at y = 363 above its second at y = 376; its bar at
// x = 10n + 59 rises from y = 355 over the count axis at y = 357.
namespace BarChart {

// A counter per number 1..54; entry 0 takes the zeros of a draw whose numbers are missing.
// Full-width counters: counting is quicker with them than with 16-bit ones.
using NumberCounts = std::array<int, 55>;

// Counts the first `positions` numbers (BonusMode: 6 or 7) of every draw from first to last,
// both included.
void CountNumbers(NumberCounts& counts, const DrawRecord* first, const DrawRecord* last, int positions);

// Where number n's bar stands, and its label.
int BarX(int number);
int LabelX(int number);

// Each number's count in words, one line each: "number 7: 21 times".
std::vector<std::string> CountLines(const NumberCounts& counts);

// The first steps of every paint of such a chart: the light grey text ground, the area cleared
// inside its red border, the count axis, the number labels in labelColour (the highlighted
// number's, if any, in yellow), "Included" or "Excluded" in blue at (bonusTextX, 5) and the
// vertical axis.
void DrawFrame(DeviceContext& dc, Colour labelColour, int highlighted, int bonusTextX);

// The label of a number in the current text colour.
void DrawNumberLabel(DeviceContext& dc, int number);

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

// The highest count, at least 1, and the least count over the numbers 1..54 but the one left
// out (0 leaves none out).
struct CountRange {
    int highest;
    int least;
};
CountRange CountRangeOf(const NumberCounts& counts, int leftOut = 0);

// A number's bar of a count axis, and, when guided (as a bar above the least count is), a
// dotted magenta guide from guideLeft to its top.
void DrawCountBar(DeviceContext& dc, int number, int height, Colour colour, int guideLeft, bool guided);

}  // namespace BarChart
