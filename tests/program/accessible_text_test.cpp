// What a screen reader reads from a view: the texts standing on it in reading order, then the
// figures it shows only as pictures, one line each.

#include "app/headless_run.h"
#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

class AccessibleTextTest : public ProgramTest {
protected:
    void SetUp() override { StartWithTwoDraws(); }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        std::istringstream text(Front().AccessibleText());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    bool HasLine(const std::string& line)
    {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(AccessibleTextTest, EachViewSaysItsFiguresAfterItsTexts)
{
    struct Case {
        const char* view;
        std::vector<int> buttons;
        const char* firstLine;
        std::vector<std::string> figures;  // among the last lines
        std::size_t figureCount;
    };
    const Case cases[] = {
        {"Frequency Analyzer",
         {id_FrequencyAnalyses},
         "Bonus Numbers: Included Past 2 Years (208 Draws)",
         {"number 1: 2 times", "number 7: 1 time", "number 14: 0 times", "number 54: 0 times"},
         54},
        {"Frequency Chart",
         {id_FrequencyChart, id_OpenSubView},
         "Number of Times Numbers Drawn Bonus Numbers: Included",
         {"number 1: 2 times", "number 13: 1 time", "number 14: 0 times"},
         54},
        // The tested number's own count is the number of draws that hold it.
        {"Conjunction Analyzer",
         {id_ConjunctionAnalyses},
         "Bonus Numbers: Included Past 2 Years - 208 Draws Number: 1 Drawn: 2 Times",
         {"number 1: 2 times", "number 8: 1 time", "number 14: 0 times"},
         54},
        {"OVERDUE Chart", {id_OverdueChart}, "Bonus Numbers: Included", {}, 54},
        {"Regression Analyzer",
         {id_RegressionAnalyses},
         "Tested Time-Period Bonus Numbers: Included Tested Number: 1",
         {"Past 6 Weeks: rising, Reg.Factor=69.93, Cor=0.6478 {41.958%}, Freq=16.67%"},
         5},
        {"Patterns",
         {id_Patterns},
         "Bonus Numbers: Included Indicated Number: 1",
         {"number 1 drawn on Wednesday June  3, 1987", "number 1 drawn on Saturday June  6, 1987"},
         2},
        // Two hits lift the line by 14 pixels.
        {"Trend Graph",
         {id_Archives, id_OpenSubView},
         "2  Draws From: Wednesday June  3, 1987 Tested Number: 1",
         {"running value at the start: 0.00", "running value at the end: 0.78", "highest running value: 0.78",
          "lowest running value: 0.00"},
         4},
        {"Enter New Data",
         {id_EnterData, id_OpenSubView},
         "Enter New Data for:",
         {"regular numbers: 8 9 10 11 12 13", "bonus number: 1", "the entry can be saved"},
         3},
    };
    for (const Case& c : cases) {
        StartWithTwoDraws();
        for (const int button : c.buttons)
            Click(button);
        const auto lines = Lines();
        ASSERT_GT(lines.size(), c.figureCount) << c.view;
        EXPECT_EQ(lines.front(), c.firstLine) << c.view;
        EXPECT_EQ(Front().Figures().size(), c.figureCount) << c.view;
        const std::vector<std::string> last(lines.end() - long(c.figureCount), lines.end());
        EXPECT_EQ(last, Front().Figures()) << c.view;
        for (const std::string& figure : c.figures)
            EXPECT_NE(std::find(last.begin(), last.end(), figure), last.end()) << c.view << ": " << figure;
    }
}

TEST_F(AccessibleTextTest, FiguresFollowTheBonusMode)
{
    Click(id_FrequencyAnalyses);
    Click(id_BonusExcluded);
    EXPECT_EQ(Lines().front(), "Bonus Numbers: Excluded Past 2 Years (208 Draws)");
    EXPECT_TRUE(HasLine("number 1: 1 time"));
    EXPECT_TRUE(HasLine("number 7: 0 times"));
}

TEST_F(AccessibleTextTest, RegressionDirectionsFollowTheDrawnLines)
{
    // Twelve draws: number 1 only in the first, number 54 in none.
    std::vector<DrawRecord> draws(12, Draw(8, 9, 10, 11, 12, 13, 14));
    draws[0] = Draw(1, 2, 3, 4, 5, 6, 7);
    StartWith(draws);
    TestedNumber = 1;
    Click(id_RegressionAnalyses);
    const auto starts = [&](const std::string& prefix) {
        const auto& figures = Front().Figures();
        return std::any_of(figures.begin(), figures.end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    };
    // Within the last 12 draws the one hit comes first; over two years it comes late.
    EXPECT_TRUE(starts("Past 6 Weeks: falling, Reg.Factor=-"));
    EXPECT_TRUE(starts("Past 2 Years: rising, Reg.Factor="));
    Click(id_NumberDown);  // 54
    EXPECT_TRUE(starts("Past 2 Years: level, Reg.Factor=0.00, Cor=--.--- {--.---%}, Freq=0.00%"));
    EXPECT_TRUE(starts("Past 6 Weeks: level,"));
}

TEST_F(AccessibleTextTest, OverdueRatingsAreTheBarsReadOnTheAxis)
{
    Click(id_OverdueChart);
    const std::vector<std::string>& figures = Front().Figures();
    ASSERT_EQ(figures.size(), 54u);
    const auto rating = [&](int number) {
        const std::string& line = figures[std::size_t(number - 1)];
        EXPECT_TRUE(line.starts_with("number " + std::to_string(number) + ": rating ")) << line;
        return std::stod(line.substr(line.rfind(' ')));
    };
    // Number 1, drawn twice, is the least overdue; numbers never drawn the most, all alike.
    EXPECT_LT(rating(1), rating(2));
    EXPECT_LT(rating(2), rating(14));
    EXPECT_EQ(rating(14), rating(54));
    // A rating is its bar's height over the 33 pixels of one unit of the axis, to a tenth.
    const int barTop = 355 - int(std::lround(rating(14) * 33));
    EXPECT_EQ(Pixel(10 * 14 + 59, barTop + 2), DarkRed);
    EXPECT_EQ(Pixel(10 * 14 + 59, barTop - 4), LightGrey);
}

TEST_F(AccessibleTextTest, ATextDrawnOverAnotherIsReadInItsPlace)
{
    Click(id_Patterns);
    // The redraw after a press draws the indicated number and the bonus mode over the old ones.
    LeftPress(100, 6 * 8 + 20);
    Click(id_BonusExcluded);
    const auto lines = Lines();
    EXPECT_EQ(lines.front(), "Bonus Numbers: Excluded Indicated Number: 8");
    EXPECT_EQ(lines.back(), "number 8 drawn on Saturday June  6, 1987");
    EXPECT_EQ(Front().Figures().size(), 1u);
}

TEST_F(AccessibleTextTest, TheEntrySaysWhatIsSelectedAfterEachPress)
{
    Click(id_EnterData);
    Click(id_OpenSubView);
    LeftPress(41 * 1 + 30, 39 * 0 + 150);  // number 8: dropped
    EXPECT_TRUE(HasLine("regular numbers: 9 10 11 12 13"));
    EXPECT_TRUE(HasLine("the entry cannot be saved"));
    EXPECT_TRUE(HasLine("Data is INVALID and CAN'T be Saved"));
    RightPress(41 * 0 + 30, 39 * 1 + 150);  // number 2: the bonus
    EXPECT_TRUE(HasLine("bonus number: 2"));
    EXPECT_EQ(Front().Figures().size(), 3u);
}

TEST_F(AccessibleTextTest, TheRandomNumbersAreSaidInTheOrderShown)
{
    Click(id_RandomGenerator);
    const std::vector<std::string>& figures = Front().Figures();
    ASSERT_EQ(figures.size(), 6u);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(figures[k], std::to_string(RandomSet[k]));
    EXPECT_EQ(Front().AccessibleText(),
              figures[0] + "\n" + figures[1] + "\n" + figures[2] + "\n" + figures[3] + "\n" + figures[4] + "\n"
                  + figures[5]);
}

TEST_F(AccessibleTextTest, TheStateGivesEachWindowsAccessibleText)
{
    Click(id_Patterns);
    const std::string state = StateJson(App());
    EXPECT_NE(state.find(R"("accessible_text":"")"), std::string::npos);  // the main window's board
    EXPECT_NE(state.find(R"("accessible_text":"Bonus Numbers: Included Indicated Number: 1\u000a)"
                         R"(<-Two Years Ago Two Year Draws Present->\u000anumber 1 drawn on)"),
              std::string::npos)
        << state;
}

}  // namespace
