#include "views/skipping_habit_table.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_history.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const PeriodTexts[7] = {"",
                                    "  Past 2 Years - 208 draws        ",
                                    "     Past Year - 104 draws          ",
                                    "  Past 6 Months - 52 draws        ",
                                    "  Past 3 Months - 26 draws        ",
                                    "  Past 6 Weeks - 12 draws         ",
                                    "  Draws since June 3, 1987"};

int WindowLength() { return TimePeriod == 6 ? DrawCount : PeriodLength[TimePeriod]; }

}  // namespace

// The archive holds the numbers of all draws one after the other, seven bytes a draw, so the
// drawings of TestedNumber are found by searching those bytes for it, many draws at a time,
// rather than draw by draw; they come in the order of the draws all the same.
std::array<std::int16_t, 100> CountSkips()
{
    static_assert(sizeof(DrawRecord) == 7);
    std::array<std::int16_t, 100> SkipCounts{};
    const auto count = [&](int skip) { ++SkipCounts[std::min(skip, 99)]; };
    const int LastIndex = DrawCount - 1;
    const int N = WindowLength();
    int NextAfterHit = 0;
    const auto* numbers = reinterpret_cast<const unsigned char*>(DrawArchive);
    const std::size_t size = std::size_t(DrawCount) * sizeof(DrawRecord);
    for (std::size_t at = 0; const void* found = std::memchr(numbers + at, TestedNumber, size - at);) {
        const std::size_t offset = std::size_t(static_cast<const unsigned char*>(found) - numbers);
        at = offset + 1;
        const int i = int(offset / sizeof(DrawRecord));
        const int j = int(offset % sizeof(DrawRecord)) + 1;
        // Positions past BonusMode do not count; a draw that held the number twice is still
        // one drawing, so no skip comes out negative.
        if (j > BonusMode || i < NextAfterHit)
            continue;
        const int skip = i - NextAfterHit;
        NextAfterHit = i + 1;
        if (i > LastIndex - N)
            count(skip);
    }
    // The skip still running at the last draw counts whatever the period.
    if (NextAfterHit <= LastIndex)
        count(LastIndex + 1 - NextAfterHit);
    return SkipCounts;
}

const ResponseTable TSkippingWindow::SkippingTable{
    {OnCommand<TSkippingWindow>(cm_RedrawSkipping, &TSkippingWindow::RedrawSkipping)},
    &TAnalyzerWindow::SharedTable};

TSkippingWindow::TSkippingWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 9;
    AddButton(id_BonusIncluded, "Bonus # INCLUDED", 7, 395, 153, 40);
    AddButton(id_BonusExcluded, "Bonus # EXCLUDED", 160, 395, 153, 40);
    AddButton(id_NumberDown, "Number DN", 313, 395, 106, 40);
    AddButton(id_NumberUp, "Number UP", 419, 395, 106, 40);
    AddButton(id_ExitView, "Exit", 525, 395, 107, 40);
    SetMenu(LoadMenu("menu9"));
    SetKeyboardSteps("Up and Down read the table line by line, one length of skip a line. Number DN and Number UP, "
                     "or the Number to Test menu, choose the tested number; the Time Period menu the period; the "
                     "Bonus buttons count the bonus number or leave it out. "
                     + CommonKeys());
    TimePeriod = 1;
}

// Row r, column c holds the count of skips of 10r + c draws; the last cell is 99 or more.
void TSkippingWindow::Paint(DeviceContext& dc)
{
    dc.SetBackgroundColour(LightGrey);
    FrameBox(dc, {1, 1, 636, 438}, 3, Red);

    dc.SetTextColour(Black);
    for (int k = 0; k <= 9; ++k) {
        dc.TextOut(40 * k + 156, 40, std::to_string(k));
        if (k >= 1) {
            dc.TextOut(111, 30 * k + 70, std::to_string(10 * k));
            DrawLine(dc, {102, 30 * k + 63}, {536, 30 * k + 63}, {PenStyle::Solid, 2, Blue});
            DrawLine(dc, {40 * k + 139, 36}, {40 * k + 139, 360}, {PenStyle::Solid, 2, Blue});
        }
    }

    DrawLine(dc, {98, 32}, {539, 32}, {PenStyle::Solid, 5, Red});
    DrawLine(dc, {98, 62}, {539, 62}, {PenStyle::Solid, 5, Red});
    DrawLine(dc, {98, 363}, {539, 363}, {PenStyle::Solid, 5, Red});
    DrawLine(dc, {98, 35}, {98, 363}, {PenStyle::Solid, 5, Red});
    DrawLine(dc, {138, 35}, {138, 363}, {PenStyle::Solid, 5, Red});
    DrawLine(dc, {539, 35}, {539, 363}, {PenStyle::Solid, 5, Red});

    dc.SetTextColour(Navy);
    dc.TextOut(500, 7, "Tested Number:");
    dc.TextOut(235, 372, "Bonus Numbers:");

    RedrawSkipping();
}

void TSkippingWindow::RedrawSkipping()
{
    auto dc = GetDC();
    dc.SetBackgroundColour(LightGrey);
    const auto SkipCounts = CountSkips();

    dc.SetTextColour(Yellow);
    dc.TextOut(610, 7, NumberField(TestedNumber, 2) + "  ");
    dc.TextOut(350, 372, BonusMode == 7 ? "Included " : "Excluded");

    // The wipe spans the figure's whole text line, so no part of an earlier figure stays.
    dc.SetTextColour(Purple);
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 9; ++c) {
            FillBox(dc, {40 * c + 147, 30 * r + 70, 40 * c + 172, 30 * r + 70 + TextHeight()}, 1, LightGrey);
            if (const int skips = SkipCounts[10 * r + c]; skips > 0)
                dc.TextOut(40 * c + 147, 30 * r + 70, NumberField(skips, 3));
        }

    dc.SetTextColour(Blue);
    dc.TextOut(200, 7, std::string(10, ' '));
    dc.TextOut(240, 7, PeriodTexts[TimePeriod]);
    if (TimePeriod == 6) {
        dc.SetTextColour(Yellow);
        dc.TextOut(200, 7, std::to_string(DrawCount));
    }

    // Each count with the length of skip its cell stands for; the empty cells are not read.
    Say([&] {
        const std::string period
            = TimePeriod == 6 ? std::to_string(DrawCount) + " " + PeriodTexts[6] : std::string(PeriodTexts[TimePeriod]);
        std::vector<std::string> lines{"Tested number " + std::to_string(TestedNumber) + ", " + period + ", "
                                       + BonusPhrase()};
        const auto skipped = [](int skip) {
            return skip == 99 ? std::string("skipped 99 draws or more")
                              : "skipped " + std::to_string(skip) + (skip == 1 ? " draw" : " draws");
        };
        const auto most = std::max_element(SkipCounts.begin(), SkipCounts.end());
        if (*most > 0)
            lines.front() += ": most often " + skipped(int(most - SkipCounts.begin())) + ", " + Times(*most);
        for (int skip = 0; skip <= 99; ++skip)
            if (SkipCounts[skip] > 0)
                lines.push_back(skipped(skip) + ": " + Times(SkipCounts[skip]));
        return lines;
    });
}
