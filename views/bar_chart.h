#pragma once

#include "platform/graphics.h"

// The per-number bar chart that several views share: number n's two-character label stands
// at x = 10n + 55, its first character at y = 363 above its second at y = 376; its bar at
// x = 10n + 59 rises from y = 355 over the count axis at y = 357.
namespace BarChart {

int BarX(int number);

// The label of a number in the current text colour.
void DrawNumberLabel(DeviceContext& dc, int number);

// The top of a bar of the given height: 355 - height, or 356 for a zero-height bar, which
// leaves a one-pixel stub under the bar's foot.
int BarTop(int height);

// Scale of an integer count axis: available pixels over the range, at least 1 (also for a
// range of 0, where every bar has height 0), and the label step that keeps labels more than
// 16 pixels apart.
int CountScale(int available, int range);
int LabelStep(int scale);

}  // namespace BarChart
