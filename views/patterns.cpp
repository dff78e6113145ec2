#include "views/patterns.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_calendar.h"
#include "history/draw_history.h"
#include "views/number_candidate.h"

#include <string>
#include <vector>

namespace {

// The grid's rows: number n spans y = 6n + 18 to 6n + 22, so presses at y 24..347 pick a number.
constexpr int FirstRowY = 24;
constexpr int RowHeight = 6;
constexpr int LastRowEndY = 347;

bool OnARow(int y) { return y >= FirstRowY && y <= LastRowEndY; }

int DrawColumnX(int entry) { return 3 * entry + 5; }

}  // namespace

const ResponseTable TPatternsWindow::PatternsTable{
    {OnMessage<TPatternsWindow>(MessageKind::LeftButtonDown, &TPatternsWindow::LeftButtonDown),
     OnKeys<TPatternsWindow>(&TPatternsWindow::KeyDown),
     OnCommand<TPatternsWindow>(cm_RedrawPatterns, &TPatternsWindow::RedrawPatterns)},
    &TAnalyzerWindow::SharedTable};

TPatternsWindow::TPatternsWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ClickY = -1;
    KeyCandidate = 0;
    ViewState = 6;
    AddButton(id_BonusIncluded, "Bonus # INCLUDED", 7, 395, 223, 40);
    AddButton(id_BonusExcluded, "Bonus # EXCLUDED", 230, 395, 223, 40);
    AddButton(id_ExitView, "Exit", 453, 395, 179, 40);
    SetMenu(LoadMenu("menu6"));
    SetKeyboardSteps("The arrow keys show a candidate number and move it; Space, Return or Enter indicates it. Page "
                     "Up and Page Down read the dates line by line. The Bonus buttons count the bonus number or leave "
                     "it out. "
                     + CommonKeys());
    TimePeriod = 1;
}

void TPatternsWindow::Paint(DeviceContext& dc)
{
    dc.SetBackgroundColour(LightGrey);
    FrameBox(dc, {1, 1, 636, 438}, 3, Violet);
    for (int i = 1; i <= 208; ++i)
        DrawLine(dc, {DrawColumnX(i), 350}, {DrawColumnX(i), 356}, {PenStyle::Solid, 1, DarkRed});

    dc.SetTextColour(Navy);
    dc.TextOut(7, 366, "<-Two Years Ago");
    dc.TextOut(569, 366, "Present->");
    dc.TextOut(235, 5, "Bonus Numbers:");
    dc.SetTextColour(Blue);
    dc.TextOut(260, 366, "Two Year Draws");
    dc.SetTextColour(DarkRed);
    dc.TextOut(480, 5, "Indicated Number:");

    RedrawPatterns();
}

// A press on a row indicates its number at once; a press off the rows is never applied.
void TPatternsWindow::LeftButtonDown(const Message& message)
{
    ClickX = std::int16_t(message.position.x);
    ClickY = std::int16_t(message.position.y);
    if (!OnARow(ClickY))
        return;
    TestedNumber = std::int16_t((ClickY - FirstRowY) / RowHeight + 1);
    ClickY = -1;
    SendInternalCommand(cm_RedrawPatterns);
}

void TPatternsWindow::KeyDown(const Message& message)
{
    switch (ApplyCandidateKey(message, TestedNumber, 1)) {
    case CandidateKey::Moved:
        SendInternalCommand(cm_RedrawPatterns);
        break;
    case CandidateKey::LeftPick:
        LeftButtonDown({MessageKind::LeftButtonDown, 0, {100, FirstRowY + RowHeight * (KeyCandidate - 1)}});
        break;
    case CandidateKey::RightPick:
    case CandidateKey::Other:
        break;
    }
}

// Draws every mark on every run, so a new indicated number or bonus mode needs no clearing. A
// mark is one or two pixels wide, all border: a filled rectangle of its colour.
void TPatternsWindow::RedrawPatterns()
{
    auto dc = GetDC();
    dc.SetBackgroundColour(LightGrey);
    dc.SetTextColour(Blue);
    dc.TextOut(350, 5, BonusMode == 7 ? "Included " : "Excluded");
    dc.SetTextColour(Yellow);
    dc.TextOut(604, 5, NumberField(TestedNumber, 2) + " ");

    std::vector<int> drawings;  // the draws, by entry, that hold the indicated number
    for (int i = 1; i <= 208; ++i)
        for (int j = 1; j <= 7; ++j) {
            const int n = TwoYearWindow[i][j];
            // A draw whose numbers are missing, or one before the first draw, has no marks.
            if (n == 0)
                continue;
            const Colour colour = j > BonusMode ? LightGrey
                : n == TestedNumber             ? Yellow
                : n == KeyCandidate             ? Blue
                                                : Purple;
            dc.FillRect({DrawColumnX(i), 6 * n + 18, DrawColumnX(i) + 1, 6 * n + 23}, colour);
            if (colour == Yellow)
                drawings.push_back(i);
        }
    // The candidate's row is marked at both ends, inside the frame.
    if (KeyCandidate != 0)
        for (int n = 1; n <= 54; ++n) {
            const Colour colour = n == KeyCandidate ? Blue : LightGrey;
            dc.FillRect({4, 6 * n + 18, 6, 6 * n + 23}, colour);
            dc.FillRect({632, 6 * n + 18, 634, 6 * n + 23}, colour);
        }
    Say([&] {
        const auto dateOf = [](int entry) { return Calendar::DateText(DrawCount - 209 + entry); };
        std::vector<std::string> lines{"Indicated number " + std::to_string(TestedNumber) + ", " + BonusPhrase()
                                       + ": drawn " + Times(int(drawings.size())) + " in the last 208 draws"
                                       + (drawings.empty() ? "" : ", last on " + dateOf(drawings.back()))};
        SayCandidate(lines);
        for (const int entry : drawings)
            lines.push_back("number " + std::to_string(TestedNumber) + " drawn on " + dateOf(entry));
        return lines;
    });
}
