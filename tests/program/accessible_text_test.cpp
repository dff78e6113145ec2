// What a screen reader reads from a view: its setting and key figures first, then the details,
// each figure with what it stands for, as the view draws it; and what it tells of each change.

#include "app/headless_run.h"
#include "framework/colours.h"
#include "framework/ids.h"
#include "framework/text.h"
#include "history/draw_calendar.h"
#include "support/program_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace {

// A drawn text as it is read: its words, one blank between them.
std::string Words(const std::string& text)
{
    std::istringstream words(text);
    std::string read;
    for (std::string word; words >> word;)
        read += (read.empty() ? "" : " ") + word;
    return read;
}

class AccessibleTextTest : public ProgramTest {
protected:
    void SetUp() override { StartWithTwoDraws(); }

    const std::vector<std::string>& Lines() { return Front().Spoken(); }
    bool HasLine(const std::string& line)
    {
        const auto& lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // What the front window tells of the change since the lines before.
    std::string NewsSince(const std::vector<std::string>& before) { return Front().TakeNews(before); }
};

TEST_F(AccessibleTextTest, EachViewSaysItsSettingAndKeyFiguresFirst)
{
    struct Case {
        const char* view;
        std::vector<int> buttons;
        const char* firstLine;
        std::vector<std::string> details;  // among the later lines
        std::size_t lineCount;
    };
    const Case cases[] = {
        {"Frequency Analyzer",
         {id_FrequencyAnalyses},
         "Past 2 Years (208 Draws), bonus numbers included: number 1, 2 times, highest; numbers 14, 15, 16, 17, 18, "
         "19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, "
         "46, 47, 48, 49, 50, 51, 52, 53 and 54, 0 times, lowest",
         {"number 1: 2 times", "number 7: 1 time", "number 14: 0 times", "number 54: 0 times"},
         55},
        {"Frequency Chart",
         {id_FrequencyChart, id_OpenSubView},
         nullptr,
         {"number 1: 2 times", "number 13: 1 time", "number 14: 0 times"},
         55},
        // The tested number's own count is the number of draws that hold it.
        {"Conjunction Analyzer",
         {id_ConjunctionAnalyses},
         nullptr,
         {"number 1: 2 times", "number 8: 1 time", "number 14: 0 times"},
         55},
        {"OVERDUE Chart", {id_OverdueChart}, nullptr, {}, 55},
        {"Regression Analyzer",
         {id_RegressionAnalyses},
         nullptr,
         {"Past 6 Weeks: rising, Reg.Factor=69.93, Cor=0.6478 {41.958%}, Freq=16.67%, expected 12.96%"},
         5},
        {"Patterns",
         {id_Patterns},
         "Indicated number 1, bonus numbers included: drawn 2 times in the last 208 draws, last on Saturday June 6, "
         "1987",
         {"number 1 drawn on Wednesday June 3, 1987", "number 1 drawn on Saturday June 6, 1987"},
         3},
        {"Trend Graph",
         {id_Archives, id_OpenSubView},
         "Tested number 1, bonus numbers included, 2 draws from Wednesday June 3, 1987 to Saturday June 6, 1987: "
         "running value at the end 0.78",
         {"highest running value 0.78, on Saturday June 6, 1987", "lowest running value 0.00, at the start",
          "after 2 draws, Saturday June 6, 1987: 0.78"},
         5},
        {"Enter New Data",
         {id_EnterData, id_OpenSubView},
         "Enter New Data for: Saturday June 6, 1987",
         {"regular numbers: 8 9 10 11 12 13", "bonus number: 1", "the entry can be saved"},
         4},
    };
    for (const Case& c : cases) {
        StartWithTwoDraws();
        for (const int button : c.buttons)
            Click(button);
        const auto& lines = Lines();
        ASSERT_EQ(lines.size(), c.lineCount) << c.view;
        if (c.firstLine) {
            EXPECT_EQ(lines.front(), c.firstLine) << c.view;
        }
        for (const std::string& detail : c.details)
            EXPECT_NE(std::find(lines.begin() + 1, lines.end(), detail), lines.end()) << c.view << ": " << detail;
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("  "), std::string::npos) << c.view << ": " << line;
    }
}

TEST_F(AccessibleTextTest, FiguresFollowTheBonusMode)
{
    Click(id_FrequencyAnalyses);
    Click(id_BonusExcluded);
    EXPECT_TRUE(Lines().front().starts_with("Past 2 Years (208 Draws), bonus numbers excluded: numbers 1, 2, 3,"));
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
        const auto& lines = Lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(prefix); });
    };
    // Within the last 12 draws the one hit comes first; over two years it comes late.
    EXPECT_TRUE(starts("Past 6 Weeks: falling, Reg.Factor=-"));
    EXPECT_TRUE(starts("Tested number 1, bonus numbers included; Past 2 Years: rising, Reg.Factor="));
    Click(id_NumberDown);  // 54
    EXPECT_TRUE(starts("Tested number 54, bonus numbers included; Past 2 Years: level, Reg.Factor=0.00, "
                       "Cor=--.--- {--.---%}, Freq=0.00%, expected 12.96%"));
    EXPECT_TRUE(starts("Past 6 Weeks: level,"));
}

// Each row's figures are those the row shows, under the labels that it shows them with.
TEST_F(AccessibleTextTest, RegressionRowsReadAsTheyAreDrawn)
{
    StartWithBuiltInHistory();
    Click(id_RegressionAnalyses);
    Click(id_BonusExcluded);
    const auto& lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    const auto drawn = [&](int x, int y) { return Words(TextStringAt(x, y)); };
    for (int p = 1; p <= 5; ++p) {
        const int y = 15 * p + 3;
        // "{ 4.499%}" and "{12.96%}" stand in fields on the picture.
        std::string determination = drawn(370, y);
        if (determination.starts_with("{ "))
            determination.erase(1, 1);
        const std::string expected = "Reg.Factor=" + drawn(205, y) + ", Cor=" + drawn(310, y) + " " + determination
            + ", Freq=" + drawn(510, y) + ", expected " + drawn(570, y).substr(1, drawn(570, y).size() - 2);
        const std::string& line = lines[std::size_t(p - 1)];
        // The period's label, then the direction that only the row's line shows.
        const std::string start = (p == 1 ? "Tested number 1, bonus numbers excluded; " : "") + drawn(10, y) + ": ";
        ASSERT_TRUE(line.starts_with(start)) << line;
        const std::size_t figures = line.find(", ", start.size()) + 2;
        EXPECT_EQ(line.substr(figures), expected) << line;
    }
    EXPECT_NE(lines.back().find(", expected 11.11%"), std::string::npos);
}

TEST_F(AccessibleTextTest, OverdueRatingsAreTheBarsReadOnTheAxis)
{
    Click(id_OverdueChart);
    const auto& lines = Lines();
    ASSERT_EQ(lines.size(), 55u);
    const auto rating = [&](int number) {
        const std::string& line = lines[std::size_t(number)];
        EXPECT_TRUE(line.starts_with("number " + std::to_string(number) + ": rating ")) << line;
        return std::stod(line.substr(line.rfind(' ')));
    };
    // Number 1, drawn twice, is the least overdue; numbers never drawn the most, all alike.
    EXPECT_LT(rating(1), rating(2));
    EXPECT_LT(rating(2), rating(14));
    EXPECT_EQ(rating(14), rating(54));
    EXPECT_TRUE(lines.front().ends_with("number 1, " + lines[1].substr(lines[1].find("rating")) + ", lowest"))
        << lines.front();
    // A rating is its bar's height over the 33 pixels of one unit of the axis, to a tenth.
    const int barTop = 355 - int(std::lround(rating(14) * 33));
    EXPECT_EQ(Pixel(10 * 14 + 59, barTop + 2), DarkRed);
    EXPECT_EQ(Pixel(10 * 14 + 59, barTop - 4), LightGrey);
}

// The selected day, the numbers drawn on it and the bonus stand apart from the calendar, and are
// those that the view shows in its boxes.
TEST_F(AccessibleTextTest, TheCalendarSaysTheSelectedDrawApartFromTheMonth)
{
    struct Case {
        const char* view;
        int button;
        std::vector<int> moves;
    };
    const Case cases[] = {
        {"Frequency Chart date", id_FrequencyChart, {id_OneDrawBack}},
        {"Archives date", id_Archives, {id_OneDrawAhead, id_EightDrawsAhead}},
        {"entry date", id_EnterData, {}},
    };
    StartWithBuiltInHistory();
    for (const Case& c : cases) {
        StartWithBuiltInHistory();
        Click(c.button);
        for (const int move : c.moves)
            Click(move);
        std::string numbers;
        for (int k = 1; k <= 6; ++k)
            numbers += " " + std::to_string(std::stoi(TextStringAt(40 * k + 296, 168)));
        const auto& lines = Lines();
        ASSERT_GE(lines.size(), 7u) << c.view;
        EXPECT_EQ(lines[0],
                  "selected: " + Words(TextStringAt(320, 96)) + "; numbers" + numbers + ", bonus "
                      + std::to_string(std::stoi(TextStringAt(586, 168))))
            << c.view;
        const Calendar::DrawDay date = Calendar::DrawDate(SelectedDraw);
        EXPECT_EQ(lines[2],
                  "calendar: " + std::string(Calendar::MonthNames[date.month]) + " " + std::to_string(date.year))
            << c.view;
        // Every day of the month is in one week's line.
        const Calendar::MonthShape month = Calendar::MonthLayout(date.year, date.month);
        EXPECT_TRUE(lines.back().ends_with(" " + std::to_string(month.days))) << lines.back();
        EXPECT_TRUE(
            lines[3].starts_with("week 1: " + std::string(Calendar::WeekdayNames[month.FirstWeekday - 1]) + " 1"))
            << lines[3];
    }
}

TEST_F(AccessibleTextTest, ANewDateSaysThatNoNumbersAreEntered)
{
    Click(id_EnterData);
    Click(id_LastDraw);
    Click(id_OneDrawAhead);  // the next draw, not held yet
    EXPECT_EQ(Lines().front(), "selected: Wednesday June 10, 1987; no numbers entered");
}

// Every count the table shows is said with the length of skip its cell stands for, and only those.
TEST_F(AccessibleTextTest, TheSkippingTableSaysEachCountWithItsSkip)
{
    StartWithBuiltInHistory();
    TestedNumber = 7;
    Click(id_SkippingTable);
    Choose(cm_SinceFirstDraw);
    std::vector<std::string> shown;
    for (int r = 0; r <= 9; ++r)
        for (int c = 0; c <= 9; ++c)
            if (const std::string cell = TextStringAt(40 * c + 147, 30 * r + 70); cell != "<nothing drawn>") {
                const int skip = 10 * r + c;
                const int count = std::stoi(cell);
                shown.push_back((skip == 99 ? std::string("skipped 99 draws or more")
                                            : "skipped " + std::to_string(skip) + (skip == 1 ? " draw" : " draws"))
                                + ": " + std::to_string(count) + (count == 1 ? " time" : " times"));
            }
    const auto& lines = Lines();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), shown);
    EXPECT_TRUE(lines.front().starts_with("Tested number 7, " + std::to_string(DrawCount)
                                          + " Draws since June 3, 1987, bonus numbers included: most often skipped "))
        << lines.front();
}

TEST_F(AccessibleTextTest, TheEntrySaysWhatIsSelectedAfterEachPress)
{
    Click(id_EnterData);
    Click(id_OpenSubView);
    LeftPress(41 * 1 + 30, 39 * 0 + 150);  // number 8: dropped
    EXPECT_TRUE(HasLine("regular numbers: 9 10 11 12 13"));
    EXPECT_TRUE(HasLine("the entry cannot be saved"));
    RightPress(41 * 0 + 30, 39 * 1 + 150);  // number 2: the bonus
    EXPECT_TRUE(HasLine("bonus number: 2"));
    EXPECT_EQ(Lines().size(), 4u);
}

// What a change tells, in a phrase, after the key or button that made it.
TEST_F(AccessibleTextTest, EachChangeIsToldInAPhrase)
{
    struct Case {
        const char* change;
        std::vector<int> opening;
        std::string events;  // as an events file gives them
        std::string news;  // the whole phrase, or its start when it ends with "..."
    };
    const Case cases[] = {
        {"the period", {id_FrequencyAnalyses}, "menu 105\n", "Past 6 Weeks (12 Draws), bonus numbers included: ..."},
        {"the bonus mode",
         {id_ConjunctionAnalyses},
         "button 1012\n",
         "Past 2 Years - 208 Draws, bonus numbers excluded: number 1 drawn 1 time; ..."},
        {"the tested number",
         {id_RegressionAnalyses},
         "button 1016\n",
         "Tested number 2, bonus numbers included; Past 2 Years: ..."},
        {"the candidate", {id_Patterns}, "key Down\nkey Down\n", "candidate number 2"},
        {"a draw back",
         {id_FrequencyChart},
         "button 1021\n",
         "selected: Wednesday June 3, 1987; numbers 1 2 3 4 5 6, bonus 7"},
        {"a pick", {id_EnterData, id_OpenSubView}, "lbutton 71 150\n", "dropped 8, 5 of 6"},
        {"a pick again",
         {id_EnterData, id_OpenSubView},
         "lbutton 71 150\nlbutton 71 150\n",
         "picked 8, 6 of 6, the entry can be saved"},
        {"the bonus", {id_EnterData, id_OpenSubView}, "rbutton 30 189\n", "bonus number 2"},
        {"a full entry",
         {id_EnterData, id_OpenSubView},
         "lbutton 30 189\n",
         "2 not picked: 6 of 6 are picked, drop one first"},
        {"the saved draw",
         {id_EnterData, id_OpenSubView},
         "rbutton 30 189\nbutton 1000\n",
         "saved Saturday June 6, 1987"},
    };
    for (const Case& c : cases) {
        StartWithTwoDraws();
        for (const int button : c.opening)
            Click(button);
        const std::vector<std::string> before = Lines();
        PlayEvents(c.events);
        const std::string news = NewsSince(before);
        if (c.news.ends_with("...")) {
            EXPECT_TRUE(news.starts_with(c.news.substr(0, c.news.size() - 3))) << c.change << ": " << news;
        } else {
            EXPECT_EQ(news, c.news) << c.change;
        }
        EXPECT_EQ(NewsSince(Lines()), "") << c.change << ": the news is told once";
    }
}

TEST_F(AccessibleTextTest, TheRandomNumbersAreSaidInTheOrderShown)
{
    Click(id_RandomGenerator);
    std::string numbers;
    for (int k = 0; k < 6; ++k)
        numbers += " " + std::to_string(RandomSet[k]);
    EXPECT_EQ(Front().AccessibleText(), "random numbers:" + numbers);
}

TEST_F(AccessibleTextTest, TheStateGivesEachWindowsAccessibleText)
{
    Click(id_Patterns);
    const std::string state = StateJson(App());
    EXPECT_NE(state.find(R"("accessible_text":"")"), std::string::npos);  // the main window's board
    EXPECT_NE(state.find(R"("accessible_text":"Indicated number 1, bonus numbers included: drawn 2 times)"
                         R"( in the last 208 draws, last on Saturday June 6, 1987\u000anumber 1 drawn on)"),
              std::string::npos)
        << state;
}

// Nobody listens: no window makes its lines.
TEST_F(AccessibleTextTest, NoLinesAreMadeWhileNobodyListens)
{
    speech = false;
    StartWithTwoDraws();
    Click(id_FrequencyAnalyses);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(NewsSince({}), "");
}

// The bonus buttons and the Time Period and Number to Test items tell which choice is in force.
TEST_F(AccessibleTextTest, ChoicesInForceAreChecked)
{
    Click(id_SkippingTable);
    Click(id_BonusExcluded);
    Choose(cm_PastTwoYears + 2);
    Click(id_NumberUp);
    EXPECT_EQ(Front().ButtonChosen(id_BonusIncluded), false);
    EXPECT_EQ(Front().ButtonChosen(id_BonusExcluded), true);
    EXPECT_EQ(Front().ButtonChosen(id_NumberUp), std::nullopt);
    EXPECT_EQ(Front().CommandChosen(cm_PastTwoYears), false);
    EXPECT_EQ(Front().CommandChosen(cm_PastTwoYears + 2), true);
    EXPECT_EQ(Front().CommandChosen(cm_TestNumber1 + 1), true);
    EXPECT_EQ(Front().CommandChosen(cm_TestNumber1), false);
}

}  // namespace

namespace {

// A screen reader passes over labels of one or two words: the About box's name and version are
// read with each other, and no dialog loses a text.
TEST_F(AccessibleTextTest, EveryDialogIsReadWhole)
{
    std::vector<int> dialogs{cm_About};
    CollectCommands(App().MainWindow()->GetMenu()->HelpPopup()->items, dialogs);
    for (const int command : dialogs) {
        StartWithTwoDraws();
        Choose(command);
        const Dialog* dialog = App().OpenDialog();
        ASSERT_NE(dialog, nullptr) << command;
        std::multiset<std::string> shown;
        std::multiset<std::string> read;
        for (const std::string& text : dialog->Texts())
            for (std::istringstream words(text); !words.eof();)
                if (std::string word; words >> word)
                    shown.insert(word);
        for (const Dialog::ReadText& text : dialog->TextsAsRead()) {
            std::size_t count = 0;
            for (std::istringstream words(text.text); !words.eof();)
                if (std::string word; words >> word && ++count)
                    read.insert(word);
            EXPECT_GE(count, 3u) << command << ": " << text.text;
        }
        EXPECT_EQ(read, shown) << command;
        if (command == cm_About) {
            EXPECT_EQ(dialog->TextsAsRead().front().text, "Tallyhex Analyzer Version " TALLYHEX_VERSION);
        }
    }
}

}  // namespace

namespace {

// Each view's description gives its keys: its own first, those of every view last; a date view
// names each of its buttons that moves the selection. The main window has none: it says nothing.
TEST_F(AccessibleTextTest, EachViewTellsItsKeys)
{
    EXPECT_EQ(Front().KeyboardSteps(), "");
    for (const auto& buttons : EveryView()) {
        StartWithTwoDraws();
        for (const int button : buttons)
            Click(button);
        const std::string& steps = Front().KeyboardSteps();
        EXPECT_TRUE(steps.ends_with(" Tab goes to the buttons, F10 to the menu, F1 opens the help, Escape leaves."))
            << Front().Caption() << ": " << steps;
        EXPECT_EQ(steps.find("  "), std::string::npos) << steps;
        if (Front().HasButton(id_OneDrawBack))
            for (const ButtonInfo& button : Front().Buttons())
                if (button.id != id_ExitView) {
                    EXPECT_NE(steps.find(button.caption), std::string::npos) << steps << ": " << button.caption;
                }
    }
}

}  // namespace
