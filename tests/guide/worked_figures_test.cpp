// The figures that the user's guide works out by hand, each against what the program shows on
// the built-in history after the events of the guide's picture of that view.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/program_fixture.h"
#include "views/bar_chart.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Runs of blanks and line ends as one blank, so that a phrase is found however the guide wraps it.
std::string Flattened(const std::string& text)
{
    std::string flat;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank)
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    return flat;
}

const std::string& Guide()
{
    static const std::string guide = Flattened(ReadFile(SOURCE_DIR "/docs/guide.md"));
    return guide;
}

using BarChart::BarX;

class GuideFiguresTest : public ProgramTest {
protected:
    // The events of the guide's picture NAME, then more.
    void Play(const std::string& picture, const std::string& more = {})
    {
        StartWithBuiltInHistory();
        const std::string path = SOURCE_DIR "/docs/events/" + picture + ".events";
        const std::string text = ReadFile(path);
        ASSERT_FALSE(text.empty()) << path;
        PlayEvents(text + more, path);
    }

    // The Conjunction Analyzer's "Drawn:" for number over period 1..5.
    int Drawn(int number, int period)
    {
        Play("conjunction-analyzer",
             "lbutton " + std::to_string(BarX(number)) + " 200\nmenu " + std::to_string(100 + period) + "\n");
        return std::stoi(TextStringAt(558, 5));
    }

    // How many pixels of number's bar stand above its foot at y = 355; 0 for the one-pixel stub
    // of a bar at the base line.
    int BarHeight(int number, Colour colour)
    {
        int pixels = 0;
        while (pixels < 355 && Pixel(BarX(number), 355 - pixels) == colour)
            ++pixels;
        return pixels == 1 ? 0 : pixels;
    }

    // The Skipping Habit Table's counts by skip length, from the texts drawn since the first
    // `from`: a redraw wipes the cells and writes only the counts that are not 0.
    std::map<int, int> SkipCounts(std::size_t from = 0)
    {
        std::map<int, int> counts;
        for (std::size_t i = from; i < Texts().size(); ++i) {
            const DrawnText& text = Texts()[i];
            const int column = (text.x - 147) / 40;
            const int row = (text.y - 70) / 30;
            if (text.x == 40 * column + 147 && text.y == 30 * row + 70 && column < 10 && row < 10)
                counts[10 * row + column] = std::stoi(text.text);
        }
        return counts;
    }
};

void ExpectInGuide(const std::string& phrase)
{
    EXPECT_NE(Guide().find(Flattened(phrase)), std::string::npos) << "the guide does not say: " << phrase;
}

// A figure as the guide writes it, with a given number of decimals.
std::string Decimal(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// How many of the draws first..last of the history hold their numbers, and how many of those
// hold number.
int DrawsWithNumbers(int first, int last)
{
    return int(std::count_if(&DrawArchive[first], &DrawArchive[last] + 1,
                             [](const DrawRecord& draw) { return !draw.IsMissing(); }));
}
int DrawsHolding(int number, int first, int last)
{
    return int(std::count_if(&DrawArchive[first], &DrawArchive[last] + 1, [number](const DrawRecord& draw) {
        return std::find(draw.numbers.begin(), draw.numbers.end(), number) != draw.numbers.end();
    }));
}

TEST_F(GuideFiguresTest, RegressionOfNumberOne)
{
    Play("regression-analyzer");
    EXPECT_EQ(TextStringAt(205, 78), " -24.48");
    EXPECT_EQ(TextStringAt(310, 78), " -0.3057");
    EXPECT_EQ(TextStringAt(370, 78), "{ 9.345%}");
    EXPECT_EQ(TextStringAt(510, 78), " 8.33%");
    EXPECT_EQ(TextStringAt(510, 18), "10.10%");
    EXPECT_EQ(TextStringAt(570, 18), "{12.96%}");
    ExpectInGuide("\"Reg.Factor= -24.48\"");
    ExpectInGuide("\"Cor= -0.3057 { 9.345%}\"");
    ExpectInGuide("\"Freq=  8.33%\", 1 / 12");
    ExpectInGuide("21 / 208 = 10.10 %, shown as \"Freq= 10.10%\" against the {12.96%}");
}

TEST_F(GuideFiguresTest, DrawingsOfNumberOneInTheLastTwoYears)
{
    // Which of the last 208 draws hold number 1: its yellow marks in the top row of Patterns.
    Play("patterns");
    std::vector<int> draws;
    for (int draw = 1; draw <= 208; ++draw)
        if (Pixel(3 * draw + 5, 24) == Yellow)
            draws.push_back(draw);
    EXPECT_EQ(draws.size(), 21u);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), 208 - 12 + 3);
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [](int draw) { return draw > 208 - 12; }), 1);
    ExpectInGuide("Number 1's row, the top one, holds 21 yellow marks");
    ExpectInGuide("drawn once, in the 3rd of the 12 draws");

    Play("conjunction-analyzer");
    EXPECT_EQ(TextStringAt(558, 5), " 21");
    EXPECT_EQ(TextStringAt(590, 5), "Times");
    ExpectInGuide("(\"Drawn: 21 Times\")");
}

TEST_F(GuideFiguresTest, FrequencyAnalyzerRange)
{
    EXPECT_EQ(Drawn(53, 1), 38);
    EXPECT_EQ(Drawn(35, 1), 16);
    ExpectInGuide("number 53 stands highest, drawn 38 times, and number 35 lowest, drawn 16 times");

    Play("frequency-analyzer");
    EXPECT_EQ(TextStringAt(8, 350), " 16");
    EXPECT_EQ(TextStringAt(8, 347 - 22 * 15), " 38");
    EXPECT_EQ(BarHeight(53, Purple), 22 * 15);
    EXPECT_EQ(BarHeight(35, Purple), 0);
    ExpectInGuide("Each unit of count is 331 / (38 − 16) = 15 pixels.");
}

TEST_F(GuideFiguresTest, CompanionsOfNumberOne)
{
    Play("conjunction-analyzer");
    // 7 is the highest count: the top label, 7 × 45 pixels over the base line.
    EXPECT_EQ(TextStringAt(8, 347 - 7 * 45), "  7");
    EXPECT_EQ(BarHeight(43, Navy), 7 * 45);
    for (int number = 2; number <= 54; ++number)
        EXPECT_LE(BarHeight(number, Navy), 7 * 45) << number;
    ExpectInGuide("The highest bar, number 43, was drawn with number 1 in 7 of the 21 draws");
}

TEST_F(GuideFiguresTest, OverdueRatingsOfTheWorkedTable)
{
    struct Row {
        int number;
        int barHeight;
    };
    for (const Row row : {Row{40, 0}, Row{1, 248}, Row{35, 324}}) {
        // A segment's count is the difference of two periods' counts.
        int drawn[7] = {};
        for (int period = 1; period <= 5; ++period)
            drawn[period] = Drawn(row.number, period);
        std::string segments;
        for (int segment = 1; segment <= 5; ++segment)
            segments += (segment > 1 ? ", " : "") + std::to_string(drawn[segment] - drawn[segment + 1]);
        ExpectInGuide("| " + std::to_string(row.number) + " | " + segments + " |");
        ExpectInGuide(std::to_string(row.barHeight) + " pixels, rating");

        Play("overdue-chart");
        EXPECT_EQ(BarHeight(row.number, DarkRed), row.barHeight) << row.number;
    }
    ExpectInGuide("for number 1, 21, 12, 7, 2 and 1 draws");
    EXPECT_EQ(Drawn(1, 2), 12);
    EXPECT_EQ(Drawn(1, 3), 7);
}

TEST_F(GuideFiguresTest, FrequencyChartUpToTheLastDraw)
{
    Play("frequency-chart");
    EXPECT_EQ(TextStringAt(51, 415), "Wednesday February 19, 1997   (1015 Draws)");
    EXPECT_EQ(TextStringAt(3, 355), " 108");
    EXPECT_EQ(BarHeight(18, Purple), 0);
    for (int number = 1; number <= 54; ++number)
        EXPECT_LE(BarHeight(number, Purple), BarHeight(46, Purple)) << number;
    ExpectInGuide("\"Wednesday February 19, 1997 (1015 Draws)\", with the bonus numbers:");
    // A missing draw counts for nothing.
    const int complete = DrawsWithNumbers(0, DrawCount - 1);
    const int missing = DrawCount - complete;
    ASSERT_GT(missing, 0);
    ExpectInGuide((missing == 1 ? std::string("one") : std::to_string(missing)) + " of the " + std::to_string(DrawCount)
                  + " draws " + (missing == 1 ? "is" : "are") + " missing");
    ExpectInGuide(std::to_string(complete) + " × 7 = " + std::to_string(7 * complete) + " numbers, "
                  + Decimal(7 * complete / 54.0, 1) + " for each number on average");
    ExpectInGuide("Number 18 was drawn least, 108 times, which labels the base line; number 46 most");
}

TEST_F(GuideFiguresTest, SkipsOfNumberOne)
{
    Play("skipping-habit-table");
    int skips = 0;
    int longest = 0;
    for (const auto& [skip, count] : SkipCounts()) {
        skips += count;
        longest = skip;
    }
    EXPECT_EQ(skips, 22);
    EXPECT_EQ(longest, 24);
    ExpectInGuide("the table holds 22 skips, 21 that its drawings ended and the running skip of 9 draws. "
                  "The longest is 24 draws.");

    const std::size_t drawnBefore = Texts().size();
    Choose(cm_PastSixWeeks);
    EXPECT_EQ(SkipCounts(drawnBefore), (std::map<int, int>{{4, 1}, {9, 1}}));
    ExpectInGuide("Over the past 6 weeks the table holds two skips: the 4 draws");
}

TEST_F(GuideFiguresTest, TrendOfNumberOne)
{
    Play("trend-graph");
    EXPECT_EQ(TextStringAt(10, 5), "600  Draws");
    EXPECT_EQ(TextStringAt(140, 5), "Wednesday May  3, 1989");
    EXPECT_EQ(TextStringAt(140, 20), "Saturday  January 28, 1995");
    // The last column drawn, 606, holds the line after 599 draws, 4 pixels below the base line,
    // in the rows 223 to 226 of its 4-pixel pen.
    EXPECT_EQ(Pixel(606, 226), Red);
    EXPECT_NE(Pixel(606, 221), Red);
    ExpectInGuide("from the 201st draw, Wednesday May 3, 1989");
    ExpectInGuide("over 600 draws to Saturday January 28, 1995");

    const int drawings = DrawsHolding(1, 200, 799);
    const double chance = 600 * 7 / 54.0;
    ExpectInGuide("Chance gives 600 × 7/54 = " + Decimal(chance, 1) + " drawings; number 1 was drawn "
                  + std::to_string(drawings) + " times, and 54/7 × (" + std::to_string(drawings) + " − "
                  + Decimal(chance, 1) + ") gives −" + Decimal(54 / 7.0 * (chance - drawings), 0) + " pixels.");
    // Where the line ends, as the program says it in words: in grid steps of 18 pixels.
    const std::string state = StateJson(App());
    const std::string said = "running value at the end";
    const std::size_t at = state.find(said);
    ASSERT_NE(at, std::string::npos) << state;
    const double end = std::strtod(state.c_str() + state.find_first_of("-0123456789", at + said.size()), nullptr);
    ExpectInGuide("the line ends " + Decimal(-end * 18, 0) + " pixels below the base line, " + Decimal(-end, 2)
                  + " of a grid step.");
}

TEST_F(GuideFiguresTest, OverdueRatingsFromZeroUnlessDrawsAreMissing)
{
    // No draw of the last two years is missing in the built-in history: the lowest bar is at
    // the base line, the highest near 10.
    ASSERT_EQ(DrawsWithNumbers(DrawCount - 208, DrawCount - 1), 208);
    Play("overdue-chart");
    int lowest = 355;
    int highest = 0;
    for (int number = 1; number <= 54; ++number) {
        lowest = std::min(lowest, BarHeight(number, DarkRed));
        highest = std::max(highest, BarHeight(number, DarkRed));
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_GE(highest, 33 * 9);
    ExpectInGuide("the lowest number of the 54 rates 0 and the highest about 10 as long as some score is below 0, "
                  "which it always is while every draw of the two years holds its numbers.");

    // Six draws of 42 different numbers, the rest of the two years missing: every score is
    // above 0, and the lowest bar stands above the base line.
    std::vector<DrawRecord> draws;
    for (std::uint8_t first = 1; first <= 36; first += 7)
        draws.push_back(Draw(first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6));
    StartWith(draws);
    Click(id_OverdueChart);
    for (int number = 1; number <= 54; ++number)
        EXPECT_GT(BarHeight(number, DarkRed), 0) << number;
    ExpectInGuide("every score may be above 0: then nothing is shifted, and the lowest number rates above 0.");
}

TEST_F(GuideFiguresTest, EntryOfThePicture)
{
    Play("enter-new-data");
    EXPECT_EQ(EntryNumbers, (std::array<std::uint8_t, 8>{0, 0, 1, 18, 23, 40, 52, 49}));
    EXPECT_EQ(EntryInvalid, 1);
    ExpectInGuide("The picture shows 1, 18, 23, 40 and 52 with the bonus number 49");
}

TEST_F(GuideFiguresTest, KeysOfTheEntry)
{
    Play("enter-new-data", "key Down\n");
    EXPECT_EQ(KeyCandidate, 1);
    ExpectInGuide("framed in yellow, starting at 1.");
    for (int step = 0; step < 7; ++step)
        PressKey("Down");
    EXPECT_EQ(KeyCandidate, 8);
    PressKey("Up");
    EXPECT_EQ(KeyCandidate, 7);
    ExpectInGuide("Up and Down move it to the number before or after, from the foot of a column to the head of "
                  "the next;");
    PressKey("Right");
    EXPECT_EQ(KeyCandidate, 14);
    PressKey("Left");
    EXPECT_EQ(KeyCandidate, 7);
    ExpectInGuide("Left and Right move it by a column, seven numbers.");
}

TEST_F(GuideFiguresTest, StateOfTheCommandLineExample)
{
    Play("regression-analyzer");
    const std::string state = StateJson(App());
    for (
        const std::string fragment : {
            R"({"ViewState":2,"TestedNumber":1,"TimePeriod":1,"BonusMode":7,"DrawCount":1015,)",
            R"({"caption":"Regression Analyzer","buttons":[{"id":1011,"caption":"Bonus # INCLUDED","x":7,"y":395,"width":153,"height":40},)",
            R"({"x":130,"y":78,"color":[255,0,255],"text":"Reg.Factor="},{"x":205,"y":78,"color":[255,0,255],"text":" -24.48"})",
            R"("dialog":null)",
        }) {
        EXPECT_NE(state.find(fragment), std::string::npos) << fragment;
        ExpectInGuide(fragment);
    }
}

TEST_F(GuideFiguresTest, SummaryOfTheImportExample)
{
    TemporaryDirectory history;
    const RunResult import = RunProgram(
        {.arguments = {TALLYHEX_BINARY, "--import", "results.csv", "--dry-run", "--history", history / "history.csv"},
         .directory = SOURCE_DIR "/docs/examples"});
    EXPECT_EQ(import.status, 0);
    ASSERT_NE(import.output.find("Dry run: nothing is written."), std::string::npos) << import.output;
    ExpectInGuide(import.output);
}

}  // namespace
