#include "views/regression_analyzer.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_history.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct PeriodRow {
    const char* label;
    Colour colour;
};

// Period p = 1..5; its text row is y = 15p + 3.
const PeriodRow PeriodRows[6] = {{"", Black},
                                 {"Past 2 Years", Blue},
                                 {"Past Year", DarkGreen},
                                 {"Past 6 Months", Grey},
                                 {"Past 3 Months", Red},
                                 {"Past 6 Weeks", Magenta}};

}  // namespace

TRegressionWindow::TRegressionWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 2;
    AddButton(id_BonusIncluded, "Bonus # INCLUDED", 7, 395, 153, 40);
    AddButton(id_BonusExcluded, "Bonus # EXCLUDED", 160, 395, 153, 40);
    AddButton(id_NumberDown, "Number DN", 313, 395, 106, 40);
    AddButton(id_NumberUp, "Number UP", 419, 395, 106, 40);
    AddButton(id_ExitView, "Exit", 525, 395, 107, 40);
    SetMenu(LoadMenu("menu2"));
    SetKeyboardSteps("Up and Down read the periods line by line. Number DN and Number UP, or the Number to Test "
                     "menu, choose the tested number; the Bonus buttons count the bonus number or leave it out. "
                     + CommonKeys());
    TimePeriod = 1;
}

void TRegressionWindow::Paint(DeviceContext& dc)
{
    dc.SetBackgroundColour(LightGrey);
    FillBox(dc, {1, 1, 637, 439}, 3, Red);
    dc.SetTextColour(DarkRed);
    dc.TextOut(230, 375, "Frequency and Regression Chart");
    dc.SetTextColour(Navy);
    dc.TextOut(10, 3, "Tested Time-Period");
    dc.TextOut(7, 375, "<-Two Years Ago");
    dc.TextOut(569, 375, "Present->");
    dc.TextOut(500, 3, "Tested Number:");
    dc.TextOut(235, 3, "Bonus Numbers:");

    // The draw of TwoYearWindow entry i sits at x = 3i + 6.
    for (int i = 1; i <= 208; ++i)
        DrawLine(dc, {3 * i + 6, 368}, {3 * i + 6, 371}, {PenStyle::Solid, 2, Navy});

    std::array<std::uint8_t, 209> HitFlag{};
    dc.SetTextColour(Yellow);
    dc.TextOut(350, 3, BonusMode == 7 ? "Included" : "Excluded");
    dc.TextOut(610, 3, NumberField(TestedNumber, 2));

    // The tested number and the numbers counted held apart: each flag set (a byte) might otherwise
    // have changed them, and they would be read again at every number.
    const int tested = TestedNumber;
    const int counted = BonusMode;
    for (int j = 1; j <= 208; ++j)
        for (int k = 1; k <= counted; ++k)
            if (TwoYearWindow[j][k] == tested) {
                HitFlag[j] = 1;
                DrawLine(dc, {3 * j + 6, 365}, {3 * j + 6, 95}, {PenStyle::Solid, 2, Purple});
            }

    // Each period's figures as the eye reads its row, with the direction that only its line shows.
    struct SpokenRow {
        const char* label;
        const char* direction;
        std::string factor;
        std::string correlation;
        std::string determination;
        std::string frequency;
    };
    std::array<SpokenRow, 5> spoken;
    const std::string_view expectedText = BonusMode == 7 ? "{12.96%}" : "{11.11%}";
    for (int p = 1; p <= 5; ++p) {
        const PeriodRow& row = PeriodRows[p];
        const int y = 15 * p + 3;
        dc.SetTextColour(row.colour);
        dc.TextOut(10, y, row.label);

        // Position k = 1..N in the period stands for TwoYearWindow entry s + k - 1.
        const int s = PeriodStart[p];
        const int N = PeriodLength[p];
        const double meanX = (N + 1) / 2.0;
        int hits = 0;
        for (int j = s; j <= 208; ++j)
            hits += HitFlag[j];
        const double meanY = double(hits) / N;

        double Sxy = 0;
        double Sxx = 0;
        double Syy = 0;
        for (int j = s; j <= 208; ++j) {
            const double dx = (j - s + 1) - meanX;
            const double dy = HitFlag[j] - meanY;
            Sxy += dx * dy;
            Sxx += dx * dx;
            Syy += dy * dy;
        }

        const double slope = Sxy / Sxx;
        const double intercept = meanY - slope * meanX;
        const double covariance = Sxy / N;
        const double sigmaX = std::sqrt(Sxx / N);
        const double sigmaY = std::sqrt(Syy / N);

        // No correlation without spread: the number drawn in none or in all of the draws.
        std::string correlationText = "--.---";
        std::string determinationText = "--.---";
        if (sigmaX != 0 && sigmaY != 0) {
            const double r = (covariance / sigmaX) / sigmaY;
            correlationText = FixedPoint(r, 4);
            determinationText = FixedPoint((r * r) * 100, 3);
        }
        dc.TextOut(280, y, "Cor=");
        dc.TextOut(310, y, LeftPadded(correlationText, 8));
        dc.TextOut(370, y, std::string("{").append(LeftPadded(determinationText, 6)).append("%}"));
        dc.TextOut(130, y, "Reg.Factor=");

        const double LineStart = intercept;
        const double LineEnd = N * slope + intercept;
        // The slope in thousandths of a drawing per draw.
        const std::string factorText = FixedPoint(((LineEnd - LineStart) / N) * 1000, 2);
        dc.TextOut(205, y, LeftPadded(factorText, 7));
        dc.TextOut(470, y, "Freq=");
        const std::string frequencyText = FixedPoint(meanY * 100, 2) + "%";
        dc.TextOut(510, y, LeftPadded(frequencyText, 6));
        dc.TextOut(570, y, expectedText);

        // The right end stays at the period's own height; the left end shows the rise or fall
        // on the scale of the drawing lines, 270 pixels for a frequency of 1.
        const int yA = int(270 * LineStart);
        const int yB = int(270 * LineEnd);
        const int base = 365 - 34 * (p + 1);
        DrawLine(dc, {3 * s + 6, base + yB - yA}, {629, base}, {PenStyle::Solid, 3, row.colour});
        const char* direction = yB > yA ? "rising" : yB < yA ? "falling" : "level";
        spoken[std::size_t(p - 1)]
            = {row.label, direction, factorText, correlationText, determinationText, frequencyText};
    }
    Say([&] {
        std::vector<std::string> lines;
        for (const SpokenRow& row : spoken)
            lines.push_back(std::string(row.label)
                                .append(": ")
                                .append(row.direction)
                                .append(", Reg.Factor=")
                                .append(row.factor)
                                .append(", Cor=")
                                .append(row.correlation)
                                .append(" {")
                                .append(row.determination)
                                .append("%}, Freq=")
                                .append(row.frequency)
                                .append(", expected ")
                                .append(expectedText.substr(1, expectedText.size() - 2)));
        lines.front().insert(0, "Tested number " + std::to_string(TestedNumber) + ", " + BonusPhrase() + "; ");
        return lines;
    });
}
