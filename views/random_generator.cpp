#include "views/random_generator.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/random_set.h"
#include "framework/speech.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A dot font of three columns by seven rows: the row patterns, left to right, 1 = filled...
constexpr std::array<std::array<bool, 3>, 7> GlyphRows{{
    {0, 0, 1},
    {0, 1, 0},
    {0, 1, 1},
    {1, 0, 0},
    {1, 0, 1},
    {1, 1, 0},
    {1, 1, 1},
}};

// ...and each digit's rows, top to bottom, as indices into GlyphRows.
constexpr std::uint8_t DigitGlyphs[10][7] = {
    {6, 4, 4, 4, 4, 4, 6}, {1, 1, 1, 1, 1, 1, 1}, {6, 4, 0, 1, 3, 3, 6}, {6, 4, 0, 2, 0, 4, 6}, {3, 4, 4, 6, 0, 0, 0},
    {6, 3, 3, 6, 0, 4, 6}, {6, 4, 3, 3, 6, 4, 6}, {6, 0, 0, 1, 1, 3, 3}, {6, 4, 6, 1, 6, 4, 6}, {6, 4, 6, 0, 0, 4, 6},
};

bool CellFilled(int digit, int row, int column) { return GlyphRows[DigitGlyphs[digit][row]][column]; }

struct BoxColours {
    Colour box;
    Colour figure;
};

constexpr BoxColours PositionColours[6] = {
    {Yellow, Blue}, {Green, Orange}, {Cyan, Magenta}, {Magenta, Yellow}, {Red, Green}, {Blue, Red},
};

// One filled cell: ten pixels wide from cellX - 3, 20 pixels high; consecutive rows overlap by
// one pixel.
void DrawCell(DeviceContext& dc, int cellX, int row, int offset, Colour colour)
{
    const int middle = 19 * (row + 2) + offset;
    dc.FillRect({cellX - 3, middle - 10, cellX + 7, middle + 10}, colour);
}

// The view shows the set smallest first, and the set stays in that order.
void SortRandomSet() { std::sort(RandomSet.begin(), RandomSet.end()); }

}  // namespace

const ResponseTable TRandomWindow::RandomTable{
    {OnButton<TRandomWindow>(id_GenerateRandom, &TRandomWindow::GenerateRandom)},
    &TAnalyzerWindow::SharedTable};

TRandomWindow::TRandomWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 10;
    AddButton(id_GenerateRandom, "Generate New Random Numbers", 7, 386, 410, 50);
    AddButton(id_ExitView, "Exit", 417, 386, 215, 50);
    SetMenu(LoadMenu("menu0"));
    SetKeyboardSteps("Generate New Random Numbers draws six others. " + CommonKeys());
    SortRandomSet();
}

void TRandomWindow::GenerateRandom()
{
    InvalidateAnalysisArea();
    GenerateRandomSet();
    SortRandomSet();
}

// Positions 0, 2 and 4 stand in the upper row, 1, 3 and 5 in the lower one.
void TRandomWindow::Paint(DeviceContext& dc)
{
    FrameBox(dc, {1, 1, 636, 438}, 3, Magenta);
    Say([] {
        std::string numbers;
        for (const std::uint8_t n : RandomSet)
            numbers.append(" ").append(std::to_string(n));
        return std::vector<std::string>{"random numbers:" + numbers};
    });

    for (int k = 0; k <= 5; ++k) {
        const int n = RandomSet[k];
        const int v = k % 2 == 0 ? 0 : 198;
        FillBox(dc, {100 * k + 8, v + 10, 100 * k + 130, v + 180}, 5, PositionColours[k].box);
        const int tens = n / 10;
        const int units = n % 10;
        for (int r = 0; r <= 6; ++r)
            for (int c = 0; c <= 2; ++c) {
                if (tens > 0 && CellFilled(tens, r, c))
                    DrawCell(dc, 100 * k + 10 * c + 37, r, v, PositionColours[k].figure);
                if (CellFilled(units, r, c))
                    DrawCell(dc, 100 * k + 10 * c + 80, r, v, PositionColours[k].figure);
            }
    }
}
