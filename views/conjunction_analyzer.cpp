/*
 * Shows how often each number was drawn together with one tested number, as a bar chart and as
 * spoken lines. A mouse press or a key pick only sets TestedNumber and invalidates the area; Paint
 * then counts the whole period again from TwoYearWindow, so no counts are kept between paints. The
 * class declares no data of its own: the choices it works from are set and read by name across its
 * methods.
 */
#include "views/conjunction_analyzer.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_history.h"
#include "views/bar_chart.h"
#include "views/number_candidate.h"

#include <algorithm>
#include <iterator>

namespace {

// Entry 0 is a filler, so that TimePeriod, which starts at 1, indexes this table and PeriodStart
// alike.
const char* const PeriodLabels[6] = {"",
                                     "Past 2 Years - 208 Draws",
                                     "Past Year - 104 Draws",
                                     "Past 6 Months - 52 Draws",
                                     "Past 3 Months - 26 Draws",
                                     "Past 6 Weeks - 12 Draws"};

// PickX when no press has been accepted since the view opened or since a press outside.
constexpr std::int16_t NoPick = 1000;

}  // namespace

const ResponseTable TConjunctionWindow::ConjunctionTable{
    {OnMessage<TConjunctionWindow>(MessageKind::LeftButtonDown, &TConjunctionWindow::LeftButtonDown),
     OnKeys<TConjunctionWindow>(&TConjunctionWindow::KeyDown)},
    &TAnalyzerWindow::SharedTable};

TConjunctionWindow::TConjunctionWindow(Window* parent, std::string caption)
    : TAnalyzerWindow(parent, std::move(caption))
{
    // TestedNumber is not set in this constructor, unlike the pick, the candidate and the period.
    ViewState = 3;
    PickX = NoPick;
    KeyCandidate = 0;
    AddButton(id_BonusIncluded, "Bonus # INCLUDED", 7, 395, 223, 40);
    AddButton(id_BonusExcluded, "Bonus # EXCLUDED", 230, 395, 223, 40);
    AddButton(id_ExitView, "Exit", 453, 395, 179, 40);
    SetMenu(LoadMenu("menu3"));
    SetKeyboardSteps("The arrow keys show a candidate number and move it; Space, Return or Enter tests it. Page Up "
                     "and Page Down read the counts line by line. The Time Period menu chooses the period; the Bonus "
                     "buttons count the bonus number or leave it out. "
                     + CommonKeys());
    TimePeriod = 1;
}

void TConjunctionWindow::LeftButtonDown(const Message& message)
{
    const Point press = message.position;
    // The strips of the labels and bars, from x = 65 to 604, below the texts at the top.
    if (press.x > 64 && press.x < 605 && press.y > 30 && press.y < 393) {
        PickX = std::int16_t(press.x);
        // Each number has a strip ten pixels wide: x = 65 to 74 gives 1, 75 gives 2, and 604 gives
        // 53 + 1 = 54.
        TestedNumber = std::int16_t((PickX - 65) / 10 + 1);
        InvalidateAnalysisArea();
    } else {
        // A press outside the strips leaves TestedNumber as it is and asks for no repaint.
        PickX = NoPick;
    }
}

// A pick presses on the candidate's bar, below the texts at the top.
void TConjunctionWindow::KeyDown(const Message& message)
{
    switch (ApplyCandidateKey(message, TestedNumber, 1)) {
    case CandidateKey::Moved:
        InvalidateAnalysisArea();
        break;
    case CandidateKey::LeftPick:
        // The bar's x leads back to the same number: candidate 12 stands at 179, and (179 - 65) /
        // 10 + 1 = 12. The height 200 lies within the range that LeftButtonDown accepts.
        LeftButtonDown({MessageKind::LeftButtonDown, 0, {BarChart::BarX(KeyCandidate), 200}});
        break;
    case CandidateKey::RightPick:
    case CandidateKey::Other:
        break;
    }
}

void TConjunctionWindow::Paint(DeviceContext& dc)
{
    BarChart::DrawFrame(dc, DarkRed, TestedNumber, 160);
    // The candidate is underlined below its label.
    if (KeyCandidate != 0)
        DrawLine(dc, {BarChart::LabelX(KeyCandidate), 392}, {BarChart::LabelX(KeyCandidate) + 8, 392},
                 {PenStyle::Solid, 2, Yellow});
    dc.SetTextColour(DarkRed);
    dc.TextOut(230, 5, PeriodLabels[TimePeriod]);

    // Each draw of the period that holds the tested number counts once for each of its numbers.
    BarChart::NumberCounts NumberCount{};
    for (int j = PeriodStart[TimePeriod]; j <= 208; ++j) {
        const DrawRecord& draw = TwoYearWindow[j];
        for (int k = 1; k <= BonusMode; ++k)
            if (draw[k] == TestedNumber) {
                // With BonusMode 6 the bonus is neither searched nor counted. The break after this
                // loop keeps a draw from being counted again for a second match.
                for (int m = 1; m <= BonusMode; ++m)
                    ++NumberCount[draw[m]];
                break;
            }
    }
    // The tested number's own count is the number of draws that hold it.
    Say([&] {
        std::vector<std::string> lines{std::string(PeriodLabels[TimePeriod]) + ", " + BonusPhrase() + ": number "
                                       + std::to_string(TestedNumber) + " drawn " + Times(NumberCount[TestedNumber])
                                       + "; drawn with it: " + HighestAndLowest(NumberCount, Times, TestedNumber)};
        SayCandidate(lines);
        std::ranges::move(BarChart::CountLines(NumberCount), std::back_inserter(lines));
        return lines;
    });
    // Read before the entry is cleared; the spoken lines above also take this count from the
    // array, so the clearing has to stay below them.
    const int drawnCount = NumberCount[TestedNumber];
    NumberCount[TestedNumber] = 0;

    dc.SetTextColour(Yellow);
    dc.TextOut(480, 5, NumberField(TestedNumber, 2));
    dc.TextOut(558, 5, NumberField(drawnCount, 3));
    dc.SetTextColour(Purple);
    dc.TextOut(420, 5, "Number:");
    dc.TextOut(510, 5, "Drawn:");
    dc.TextOut(45, 5, "Bonus Numbers:");
    dc.TextOut(590, 5, drawnCount == 1 ? "Time" : "Times");

    // The tested number counts in every matching draw, so including it would flatten the other
    // bars. With counts from 2 to 12 the scale is 317 / 10 = 31, and the tallest bar is 310 high.
    const auto [highest, least] = BarChart::CountRangeOf(NumberCount, TestedNumber);
    const int scale = BarChart::CountScale(317, highest - least);
    const int labelStep = BarChart::LabelStep(scale);

    int y = 0;
    int value = least;
    // Both grow before the test, so the first value considered is least + 1, one scale above the
    // base line. Values that are no multiple of labelStep get no tick at all. CountScale returns
    // at least 1 here, which lets the loop end.
    while (y + scale < 360) {
        y += scale;
        ++value;
        if (value % labelStep == 0 && y < 340) {
            dc.TextOut(8, 347 - y, NumberField(value, 3));
            DrawLine(dc, {36, 355 - y}, {40, 355 - y}, {PenStyle::Solid, 1, Purple});
        }
    }
    // The least count is written at the foot even when it is no multiple of labelStep, because the
    // bars measure from it: a number with just that count has height 0 and no guide.
    dc.TextOut(8, 348, NumberField(least, 3));

    // The tested number's own column stays empty: only its yellow label marks it.
    for (int n = 54; n >= 1; --n)
        if (n != TestedNumber)
            BarChart::DrawCountBar(dc, n, (NumberCount[n] - least) * scale, Navy, 44, NumberCount[n] != least);
}
