#include "views/trend_graph.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_calendar.h"
#include "history/draw_history.h"

#include <algorithm>
#include <string>
#include <vector>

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

// The running value as the grid reads it: 18 pixels a unit, upwards from the line at 220.
std::string RunningValue(int y) { return FixedPoint((220 - y) / 18.0, 2); }

// The graph in words: its setting and where it ends, its highest and lowest points with the
// dates of the draws that took it there (none: the line never left the start), and its course in
// six steps. course holds the line's height after each draw from the selected one.
std::vector<std::string> TrendLines(const std::vector<int>& course, int last)
{
    std::vector<std::string> lines{"Tested number " + std::to_string(TestedNumber) + ", " + BonusPhrase() + ", "
                                   + std::to_string(course.size()) + (course.size() == 1 ? " draw" : " draws")
                                   + " from " + DateText + " to " + Calendar::DateText(last)};
    if (course.empty())
        return lines;
    lines.front() += ": running value at the end " + RunningValue(course.back());
    const auto dateAfter = [](std::size_t draws) { return Calendar::DateText(int(SelectedDraw + draws - 1)); };
    const auto extreme = [&](const char* name, std::vector<int>::const_iterator at, bool beyondStart) {
        lines.push_back(std::string(name) + " running value "
                        + (beyondStart ? RunningValue(*at) + ", on " + dateAfter(std::size_t(at - course.begin()) + 1)
                                       : RunningValue(220) + ", at the start"));
    };
    const auto highest = std::min_element(course.begin(), course.end());
    const auto lowest = std::max_element(course.begin(), course.end());
    extreme("highest", highest, *highest < 220);
    extreme("lowest", lowest, *lowest > 220);
    constexpr std::size_t Steps = 6;
    std::size_t said = 0;
    for (std::size_t step = 1; step <= Steps; ++step) {
        const std::size_t draws = course.size() * step / Steps;
        if (draws == said)
            continue;
        said = draws;
        lines.push_back("after " + std::to_string(draws) + (draws == 1 ? " draw, " : " draws, ") + dateAfter(draws)
                        + ": " + RunningValue(course[draws - 1]));
    }
    return lines;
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
    SetKeyboardSteps("Up and Down read the graph's course line by line. Number DN and Number UP, or the Number to "
                     "Test menu, choose the tested number; the Bonus buttons count the bonus number or leave it out. "
                     + CommonKeys());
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
    const double missStep = 1.0;
    const double hitStep = 1 - 54.0 / BonusMode;
    dc.MoveTo(7, 220);
    DrawingStateSaver saved(dc);
    dc.SelectPen({PenStyle::Solid, 4, Red});
    // The line's points after each draw, drawn as one polyline; their heights are its course for
    // those who cannot see it. The points are set in place, not appended: with no call in the
    // loop, the level stays in a register.
    std::vector<Point> points(std::size_t(std::clamp(span, 0, 600)));
    for (std::size_t n = 0; n < points.size(); ++n) {
        level += DrawHolds(DrawArchive[SelectedDraw + n], TestedNumber) ? hitStep : missStep;
        points[n] = {8 + int(n), int(level)};
    }
    dc.PolylineTo(points);
    Say([&] {
        std::vector<int> course;
        for (const Point point : points)
            course.push_back(point.y);
        return TrendLines(course, last);
    });
}
