#include "views/trend_graph.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/text.h"
#include "history/draw_calendar.h"
#include "history/draw_history.h"

#include <algorithm>
#include <string>

namespace {

// The date of the graph's last draw, with two blanks after the weekday unlike DateText:
// "Wednesday  February 19, 1997".
std::string GraphEndText(int drawIndex)
{
    const Calendar::DrawDay date = Calendar::DrawDate(drawIndex);
    return std::string(date.weekday) + "  " + Calendar::MonthNames[date.month] + " " + Calendar::DayText(date.day)
        + ", " + std::to_string(date.year);
}

bool DrawHolds(const DrawRecord& draw, int number)
{
    for (int j = 1; j <= BonusMode; ++j)
        if (draw[j] == number)
            return true;
    return false;
}

}  // namespace

TTrendGraphWindow::TTrendGraphWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 12;
    AddButton(id_BonusIncluded, "Bonus # INCLUDED", 7, 395, 153, 40);
    AddButton(id_BonusExcluded, "Bonus # EXCLUDED", 160, 395, 153, 40);
    AddButton(id_NumberDown, "Number DN", 313, 395, 106, 40);
    AddButton(id_NumberUp, "Number UP", 419, 395, 106, 40);
    AddButton(id_ExitSubView, "Exit", 525, 395, 107, 40);
    SetMenu(LoadMenu("menu_2"));
}

void TTrendGraphWindow::Paint(DeviceContext& dc)
{
    dc.SetBackgroundColour(LightGrey);
    FillBox(dc, {1, 1, 637, 439}, 3, Red);

    dc.SetTextColour(Navy);
    dc.TextOut(500, 5, "Tested Number:");
    dc.TextOut(94, 5, "From:");
    dc.TextOut(111, 20, "To:");
    dc.TextOut(22, 35, "Bonus Numbers:");

    dc.SetTextColour(Purple);
    const int span = DrawLimit - SelectedDraw;
    if (span > 600)
        dc.TextOut(10, 5, "600  Draws");
    else if (span == 1)
        dc.TextOut(10, 5, "1 Draw");
    else
        dc.TextOut(10, 5, std::to_string(span) + "  Draws");
    dc.TextOut(140, 5, DateText);
    const int last = span > 600 ? SelectedDraw + 599 : DrawLimit - 1;
    dc.TextOut(140, 20, GraphEndText(last));

    dc.SetTextColour(Blue);
    dc.TextOut(610, 5, NumberField(TestedNumber, 2));
    dc.TextOut(140, 35, BonusMode == 7 ? "Included" : "Excluded");

    DrawLine(dc, {10, 220}, {610, 220}, {PenStyle::Solid, 1, Blue});
    dc.TextOut(624, 212, "0");
    for (int k = 1; k <= 9; ++k) {
        DrawLine(dc, {8, 220 + 18 * k}, {610, 220 + 18 * k}, {PenStyle::Dotted, 1, Yellow});
        DrawLine(dc, {8, 220 - 18 * k}, {610, 220 - 18 * k}, {PenStyle::Dotted, 1, Yellow});
        dc.TextOut(613, 212 - 18 * k, std::string("+").append(NumberField(k, 2)));
        dc.TextOut(616, 212 + 18 * k, std::string("-").append(NumberField(k, 2)));
    }

    // One pixel to the right per draw; the line is not held within the grid.
    double level = 220.0;
    int x = 7;
    const double missStep = 1.0;
    const double hitStep = 1 - 54.0 / BonusMode;
    dc.MoveTo(7, 220);
    DrawingStateSaver saved(dc);
    dc.SelectPen({PenStyle::Solid, 4, Red});
    int endY = 220;
    int highestY = 220;
    int lowestY = 220;
    for (int i = SelectedDraw; i <= SelectedDraw + 599; ++i) {
        if (i >= DrawLimit)
            break;
        ++x;
        level += DrawHolds(DrawArchive[i], TestedNumber) ? hitStep : missStep;
        endY = int(level);
        highestY = std::min(highestY, endY);
        lowestY = std::max(lowestY, endY);
        dc.LineTo(x, endY);
    }
    // The running value as the grid reads it: 18 pixels a unit, upwards from the line at 220.
    const auto value = [](int y) { return FixedPoint((220 - y) / 18.0, 2); };
    dc.SayFigures({"running value at the start: " + value(220), "running value at the end: " + value(endY),
                   "highest running value: " + value(highestY), "lowest running value: " + value(lowestY)});
}
