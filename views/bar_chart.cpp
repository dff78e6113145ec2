#include "views/bar_chart.h"

#include "framework/text.h"

namespace BarChart {

int BarX(int number) { return 10 * number + 59; }

void DrawNumberLabel(DeviceContext& dc, int number)
{
    const std::string label = NumberField(number, 2);
    dc.TextOut(10 * number + 55, 363, label.substr(0, 1));
    dc.TextOut(10 * number + 55, 376, label.substr(1, 1));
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

int LabelStep(int scale) { return 16 / scale + 1; }

}  // namespace BarChart
