#include "history/results_file.h"
#include "history/results_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/draw_calendar.h"
#include "history/history_file.h"

namespace {

// Four draws, the second one missing.
const std::string BaseHistory = "date,n1,n2,n3,n4,n5,n6,bonus\n"
                                "1987-06-03,1,2,3,4,5,6,7\n"
                                "1987-06-06,0,0,0,0,0,0,0\n"
                                "1987-06-10,8,9,10,11,12,13,14\n"
                                "1987-06-13,15,16,17,18,19,20,21\n";

std::vector<DrawRecord> Base() { return ParseHistory(BaseHistory, "base.csv").draws; }

struct Imported {
    ResultsReading reading;
    ResultsMerge merge;
    ImportReport report;
};

Imported Import(const std::string& results, bool preferResults = false)
{
    Imported imported;
    imported.reading = ParseResults(results, "results.csv");
    const std::vector<DrawRecord> base = Base();
    imported.merge = MergeResults(base, imported.reading.draws, preferResults);
    imported.report = DescribeImport(imported.reading, imported.merge, "results.csv", preferResults);
    return imported;
}

// The summary's six counts on one line: added, left between, filled, unchanged, conflicts, skipped.
std::string Counts(const Imported& imported)
{
    return std::to_string(imported.merge.added) + " " + std::to_string(imported.merge.missingBetween) + " "
        + std::to_string(imported.merge.filled) + " " + std::to_string(imported.merge.unchanged) + " "
        + std::to_string(imported.merge.conflicts.size()) + " " + std::to_string(imported.reading.skipped.size());
}

// The lines of the merged history after the header.
std::vector<std::string> HistoryLines(const std::vector<DrawRecord>& draws)
{
    std::vector<std::string> lines;
    const std::string text = FormatHistory(draws);
    std::size_t start = text.find('\n') + 1;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::string> SkippedLines(const ResultsReading& reading)
{
    std::vector<std::string> lines;
    for (const SkippedLine& skipped : reading.skipped)
        lines.push_back(std::to_string(skipped.line) + ": " + skipped.reason
                        + (skipped.detail.empty() ? "" : ": " + skipped.detail));
    return lines;
}

const std::vector<std::string> Kept = {
    "1987-06-03,1,2,3,4,5,6,7",
    "1987-06-06,0,0,0,0,0,0,0",
    "1987-06-10,8,9,10,11,12,13,14",
    "1987-06-13,15,16,17,18,19,20,21",
};

std::vector<std::string> KeptWith(std::vector<std::string> lines)
{
    std::vector<std::string> all = Kept;
    for (std::string& line : lines) {
        const std::string date = line.substr(0, 10);
        auto found
            = std::find_if(all.begin(), all.end(), [&](const std::string& kept) { return kept.starts_with(date); });
        if (found != all.end())
            *found = line;
        else
            all.push_back(line);
    }
    return all;
}

TEST(ResultsImportTest, ShapesAndDateStylesReadAsTheSameDraws)
{
    // Every source gives: draw 1 (fills the missing one), draw 0 again with its numbers in
    // another order (unchanged), draw 4 (extends), draw 6 (extends past the missing draw 5).
    const std::vector<std::string> merged = KeptWith({
        "1987-06-06,41,42,43,44,45,46,47",
        "1987-06-17,31,32,33,34,35,36,37",
        "1987-06-20,0,0,0,0,0,0,0",
        "1987-06-24,54,53,52,51,50,49,48",
    });
    const struct {
        const char* what;
        std::string source;
    } cases[] = {
        {"comma, ISO dates, the program's own header",
         "date,n1,n2,n3,n4,n5,n6,bonus\n"
         "1987-06-06,41,42,43,44,45,46,47\n"
         "1987-06-03,6,5,4,3,2,1,7\n"
         "1987-06-17,31,32,33,34,35,36,37\n"
         "1987-06-24,54,53,52,51,50,49,48\n"},
        {"semicolon, day first, names in other case with blanks, unknown columns",
         "Draw;Draw Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Ball 6;Bonus Ball;Jackpot;Winners\n"
         "2;06/06/1987;41;42;43;44;45;46;47;1000000;0\n"
         "1;03/06/1987;1;2;3;4;5;6;7;2000000;1\n"
         "5;17/06/1987;31;32;33;34;35;36;37;100;2\n"
         "7;24/06/1987;54;53;52;51;50;49;48;0;0\n"},
        {"tab, month first with one-digit fields, byte-order mark, CRLF",
         "\xEF\xBB\xBFNUMBER 1\tNumber 2\tnumber_3\tNumber-4\tnumber 5\tNumber 6\tBonus Number\tDate\r\n"
         "41\t42\t43\t44\t45\t46\t47\t6/6/1987\r\n"
         "1\t2\t3\t4\t5\t6\t7\t6/3/1987\r\n"
         "31\t32\t33\t34\t35\t36\t37\t6/17/1987\r\n"
         "54\t53\t52\t51\t50\t49\t48\t6/24/1987\r\n"},
        {"runs of blanks, no header, month names first",
         "Jun 6, 1987   41 42 43 44 45 46 47\n"
         "  June 3, 1987 1  2 3 4 5 6 7\n"
         "Jun 17, 1987\t31 32 33 34 35 36 37\n"
         "Jun 24, 1987 54 53 52 51 50 49 48\n"},
        {"comma, no header, day and month name, one quoted column of all seven",
         "6 June 1987,\"41 42 43 44 45 46 47\"\n"
         "3 June 1987,\"1-2-3-4-5-6-7\"\n"
         "17 Jun 1987,\"31, 32, 33, 34, 35, 36, 37\"\n"
         "24 June 1987,\"54 53 52 51 50 49 48\"\n"},
        {"comma, weekday dates unquoted, num columns, a trailing comma",
         "Date,Num1,Num2,Num3,Num4,Num5,Num6,Extra\n"
         "Sat, 06 Jun 1987,41,42,43,44,45,46,47,\n"
         "Wed, 03 Jun 1987,1,2,3,4,5,6,7,\n"
         "Wed, 17 Jun 1987,31,32,33,34,35,36,37,\n"
         "Wed, 24 Jun 1987,54,53,52,51,50,49,48,\n"},
        {"semicolon, dotted day-first dates, quoted fields",
         "\"Draw date\";\"Winning numbers\";\"Supplementary\"\n"
         "\"06.06.1987\";\"41 42 43 44 45 46\";\"47\"\n"
         "\"03.06.1987\";\"1 2 3 4 5 6\";\"7\"\n"
         "\"17.06.1987\";\"31 32 33 34 35 36\";\"37\"\n"
         "\"24.06.1987\";\"54 53 52 51 50 49\";\"48\"\n"},
        {"blanks with a header, dashed month-first dates, blank lines",
         "date n1 n2 n3 n4 n5 n6 additional\n"
         "\n"
         "06-06-1987 41 42 43 44 45 46 47\n"
         "06-03-1987 1 2 3 4 5 6 7\n"
         "   \n"
         "06-17-1987 31 32 33 34 35 36 37\n"
         "06-24-1987 54 53 52 51 50 49 48\n"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        const Imported imported = Import(example.source);
        ASSERT_TRUE(imported.reading.read) << imported.reading.error;
        EXPECT_EQ(SkippedLines(imported.reading), std::vector<std::string>{});
        EXPECT_EQ(Counts(imported), "2 1 1 1 0 0");
        EXPECT_TRUE(imported.merge.changed);
        EXPECT_EQ(HistoryLines(imported.merge.draws), merged);
        EXPECT_PRED2([](const std::string& summary, const char* counts) { return summary.ends_with(counts); },
                     imported.report.summary,
                     "2 draws added\n"
                     "1 missing draw left between them\n"
                     "1 missing draw filled in\n"
                     "1 draw unchanged\n"
                     "0 conflicts\n"
                     "0 lines skipped\n");
    }
}

TEST(ResultsImportTest, LinesWithoutADrawAreSkippedWithTheirReasons)
{
    const Imported imported = Import(std::string("date,n1,n2,n3,n4,n5,n6,bonus\n"
                                                 "1987-06-28,1,2,3,4,5,6,7\n"
                                                 "1987-05-30,1,2,3,4,5,6,7\n"
                                                 "2077-02-17,1,2,3,4,5,6,7\n"
                                                 "1987-02-30,1,2,3,4,5,6,7\n"
                                                 "yesterday,1,2,3,4,5,6,7\n"
                                                 "1987-06-17,1,2,3,4,5,6,155\n"
                                                 "1987-06-17,1,2,3,4,5,0,8\n"
                                                 "1987-06-17,1,2,3,4,5,5,7\n"
                                                 "1987-06-17,1,2,3,4,5,6\n"
                                                 "1987-06-17,1,2,x,4,5,6,7\n"
                                                 "1987-06-17,1,2,,4,5,6,7\n"
                                                 "1987-06-20,1,2,3,4,5,6,7\n"
                                                 "1987-06-20,1,2,3,4,5,6,8\n"
                                                 "1987-06-24,1,2,3,4,5,6,7\n"
                                                 "1987-06-24,6,5,4,3,2,1,7\n"
                                                 "1987-06-27,1,2,3,4,5,6,7\n")
                                     + "1987-07-01,1,2,3,4,5,6,7" + std::string(4096, ' ') + "\n");
    ASSERT_TRUE(imported.reading.read) << imported.reading.error;
    EXPECT_EQ(SkippedLines(imported.reading),
              (std::vector<std::string>{
                  "2: on no draw day: June 28, 1987, a Sunday",
                  "3: before the first draw, June 3, 1987: May 30, 1987",
                  "4: past the last draw of the calendar, February 13, 2077: February 17, 2077",
                  "5: with a date that cannot be read: \"1987-02-30\"",
                  "6: with a date that cannot be read: \"yesterday\"",
                  "7: with a number that is not one from 1 to 54: 155 is not a number from 1 to 54",
                  "8: with a number that is not one from 1 to 54: 0 is not a number from 1 to 54",
                  "9: with a number twice: 5 appears twice",
                  "10: with an empty number column: \"bonus\" is empty",
                  "11: with a number that is not one from 1 to 54: \"x\" is not a number",
                  "12: with an empty number column: \"n3\" is empty",
                  "13: giving a date that another line gives with other numbers: both are skipped: June 20, 1987, also "
                  "on line 14",
                  "14: giving a date that another line gives with other numbers: both are skipped: June 20, 1987, also "
                  "on line 13",
                  "16: repeating the draw of an earlier line: June 24, 1987, as on line 15",
                  "18: longer than 4096 characters",
              }));
    // Draw 6 (line 15) and draw 7 (line 17) remain, after the missing draws 4 and 5.
    EXPECT_EQ(Counts(imported), "2 2 0 0 0 15");
    EXPECT_EQ(HistoryLines(imported.merge.draws),
              KeptWith({
                  "1987-06-17,0,0,0,0,0,0,0",
                  "1987-06-20,0,0,0,0,0,0,0",
                  "1987-06-24,1,2,3,4,5,6,7",
                  "1987-06-27,1,2,3,4,5,6,7",
              }));
}

TEST(ResultsImportTest, AWrongWeekdayIsSkipped)
{
    const Imported imported = Import("Thu, 03 Jun 1987 1 2 3 4 5 6 7\nSat, 06 Jun 1987 1 2 3 4 5 6 7\n");
    ASSERT_TRUE(imported.reading.read) << imported.reading.error;
    EXPECT_EQ(SkippedLines(imported.reading),
              std::vector<std::string>{"1: with a wrong weekday: \"Thu, 03 Jun 1987\": June 3, 1987 is a Wednesday"});
    EXPECT_EQ(Counts(imported), "0 0 1 0 0 1");
}

TEST(ResultsImportTest, DayAndMonthOrderIsSettledForTheWholeFile)
{
    const struct {
        const char* what;
        std::string source;
        std::string firstDate;  // ISO, of the first line; empty when the file is refused
        std::string error;
    } cases[] = {
        {"a day above 12 on a later line", "03/06/1987 1 2 3 4 5 6 7\n13/06/1987 1 2 3 4 5 6 7\n", "1987-06-03", ""},
        {"a month field above 12 on a later line", "06/03/1987 1 2 3 4 5 6 7\n06/13/1987 1 2 3 4 5 6 7\n", "1987-06-03",
         ""},
        // Day first: June 3 and 10, Wednesdays; month first: March 6, before the first draw, and October 6.
        {"only the day-first reading gives draw days", "03/06/1987 1 2 3 4 5 6 7\n10/06/1987 1 2 3 4 5 6 7\n",
         "1987-06-03", ""},
        {"only the month-first reading gives draw days", "06/03/1987 1 2 3 4 5 6 7\n06/10/1987 1 2 3 4 5 6 7\n",
         "1987-06-03", ""},
        {"both readings give draw days", "07/11/1987 1 2 3 4 5 6 7\n", "",
         "results.csv: the order of day and month cannot be settled: 07/11/1987 (line 1) reads as Saturday "
         "November 7, 1987 (day first) or as Saturday July 11, 1987 (month first)"},
        {"neither reading gives draw days everywhere", "03/06/1987 1 2 3 4 5 6 7\n06/03/1987 1 2 3 4 5 6 7\n", "",
         "results.csv: the order of day and month cannot be settled: 03/06/1987 (line 1) is a draw day only day first "
         "(Wednesday June 3, 1987), 06/03/1987 (line 2) only month first (Wednesday June 3, 1987)"},
        {"the two orders on two lines", "13/06/1987 1 2 3 4 5 6 7\n06/13/1987 1 2 3 4 5 6 7\n", "",
         "results.csv: the dates put the day first on line 1 (13/06/1987) and the month first on line 2 "
         "(06/13/1987)"},
        {"day equal to month, and ISO dates, need no order", "09/09/1987 1 2 3 4 5 6 7\n1987-06-03 1 2 3 4 5 6 7\n",
         "1987-09-09", ""},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.what);
        const ResultsReading reading = ParseResults(example.source, "results.csv");
        EXPECT_EQ(reading.read, example.error.empty());
        EXPECT_EQ(reading.error, example.error);
        if (example.firstDate.empty()) {
            EXPECT_TRUE(reading.draws.empty());
            continue;
        }
        ASSERT_FALSE(reading.draws.empty());
        const auto first = std::find_if(reading.draws.begin(), reading.draws.end(),
                                        [](const ResultsDraw& draw) { return draw.line == 1; });
        ASSERT_NE(first, reading.draws.end()) << SkippedLines(reading).front();
        EXPECT_EQ(Calendar::IsoDate(first->drawIndex), example.firstDate);
        EXPECT_TRUE(reading.skipped.empty());
    }
}

TEST(ResultsImportTest, AFileWithoutDrawsIsRefused)
{
    std::string manyLines;
    for (int line = 0; line <= 100'000; ++line)
        manyLines += "1987-06-03 1 2 3 4 5 6 7\n\n";
    const struct {
        std::string source;
        std::string error;
    } cases[] = {
        {"", "results.csv: holds no results"},
        {manyLines, "results.csv: holds more than 100000 lines"},
        {"\xEF\xBB\xBF\r\n  \n", "results.csv: holds no results"},
        {"date,n1,n2,n3,n4,n5,n6,bonus\n", "results.csv: no line gives a date and seven numbers"},
        {"\x1f\x8b\x08\x00 binary", "results.csv: no line gives a date and seven numbers"},
        {"Draw,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus\n1,1,2,3,4,5,6,7\n",
         "results.csv: the header names no date column"},
        {"Date,Jackpot\n1987-06-03,100\n",
         "results.csv: the header names no columns for the numbers, such as n1 to n6"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.source.substr(0, 80));
        const ResultsReading reading = ParseResults(example.source, "results.csv");
        EXPECT_FALSE(reading.read);
        EXPECT_EQ(reading.error, example.error);
    }
}

TEST(ResultsImportTest, AConflictKeepsTheHistoryUnlessTheResultsArePreferred)
{
    const std::string source = "date,n1,n2,n3,n4,n5,n6,bonus\n"
                               "1987-06-10,8,9,10,11,12,13,54\n"
                               "1987-06-13,21,16,17,18,19,20,15\n"
                               "1987-06-03,1,2,3,4,5,6,7\n";
    const std::string conflicts
        = "Conflict on 1987-06-10: the history has 8 9 10 11 12 13 bonus 14, the results 8 9 10 11 12 13 bonus 54\n"
          "Conflict on 1987-06-13: the history has 15 16 17 18 19 20 bonus 21, the results 21 16 17 18 19 20 bonus "
          "15\n";

    const Imported kept = Import(source);
    EXPECT_EQ(Counts(kept), "0 0 0 1 2 0");
    EXPECT_FALSE(kept.merge.changed);
    EXPECT_EQ(HistoryLines(kept.merge.draws), Kept);
    EXPECT_TRUE(kept.report.summary.find("2 conflicts: the history keeps its numbers\n") != std::string::npos)
        << kept.report.summary;
    EXPECT_EQ(kept.report.details, conflicts);

    const Imported preferred = Import(source, true);
    EXPECT_EQ(Counts(preferred), "0 0 0 1 2 0");
    EXPECT_TRUE(preferred.merge.changed);
    EXPECT_EQ(HistoryLines(preferred.merge.draws),
              KeptWith({
                  "1987-06-10,8,9,10,11,12,13,54",
                  "1987-06-13,21,16,17,18,19,20,15",
              }));
    EXPECT_TRUE(preferred.report.summary.find("2 conflicts: the results' numbers are taken\n") != std::string::npos)
        << preferred.report.summary;
    EXPECT_EQ(preferred.report.details, conflicts);
}

TEST(ResultsImportTest, TheReportGroupsSkippedLinesByReasonAndListsTheMovedDraws)
{
    std::string source = "1987-06-03 1 2 3 4 5 6 7\n";
    for (int line = 2; line <= 1513; ++line)
        source += "1987-05-30 1 2 3 4 5 6 7\n";
    source += "1987-06-06 1 2 3 4 5 6 7\n"  // line 1514
              "1987-06-10 8 9 10 11 12 13 14\n"
              "1987-06-20 1 2 3 4 5 6 7\n"
              "1987-06-24 1 2 3 4 5 6 7\n"
              "1987-06-07 1 2 3 4 5 6 7\n"  // a Sunday after a draw of the file
              "1987-06-12 8 9 10 11 12 13 14\n"  // a Friday before a free Saturday
              "1987-06-16 8 9 10 11 12 13 14\n";  // a Tuesday before a free Wednesday
    const Imported imported = Import(source);
    ASSERT_TRUE(imported.reading.read) << imported.reading.error;
    EXPECT_TRUE(imported.report.summary.ends_with("1,513 lines skipped\n"
                                                  "2 draws dated a day or two off a draw day moved onto it\n"))
        << imported.report.summary;
    EXPECT_EQ(
        imported.report.details,
        "Conflict on 1987-06-13: the history has 15 16 17 18 19 20 bonus 21, the results 8 9 10 11 12 13 bonus 14\n"
        "results.csv:1519: moved from Friday June 12, 1987 to the draw of Saturday June 13, 1987\n"
        "results.csv:1520: moved from Tuesday June 16, 1987 to the draw of Wednesday June 17, 1987\n"
        "results.csv:2: 1,512 lines before the first draw, June 3, 1987 (first: May 30, 1987)\n"
        "results.csv:1518: 1 line on no draw day: June 7, 1987, a Sunday\n");
    EXPECT_EQ(HistoryLines(imported.merge.draws)[4], "1987-06-17,8,9,10,11,12,13,14");
}

TEST(ResultsImportTest, DatesArePlacedOnTheirDraws)
{
    for (const int index : {0, 1, 60, 61, 495, 1313, 1330, 9361}) {
        SCOPED_TRACE(index);
        const Calendar::DrawDay day = Calendar::DrawDate(index);
        const Calendar::DatePlace place = Calendar::PlaceDate({day.year, day.month, day.day});
        EXPECT_EQ(place.kind, Calendar::DatePlace::Kind::Draw);
        EXPECT_EQ(place.drawIndex, index);
        EXPECT_STREQ(Calendar::WeekdayNames[Calendar::WeekdayOf({day.year, day.month, day.day})], day.weekday);
    }
    EXPECT_EQ(Calendar::PlaceDate({2077, 2, 17}).kind, Calendar::DatePlace::Kind::PastLastDraw);
    EXPECT_EQ(Calendar::PlaceDate({1987, 5, 30}).kind, Calendar::DatePlace::Kind::BeforeFirstDraw);
    EXPECT_EQ(Calendar::PlaceDate({2000, 2, 29}).kind, Calendar::DatePlace::Kind::NoDrawDay);
    EXPECT_FALSE(Calendar::IsValidDate({2100, 2, 29}));
    EXPECT_TRUE(Calendar::IsValidDate({2000, 2, 29}));
}

// The draws a reading gives: "2025-02-08 21 25 27 32 37 38 20".
std::vector<std::string> DrawLines(const ResultsReading& reading)
{
    std::vector<std::string> lines;
    for (const ResultsDraw& draw : reading.draws) {
        std::string line = Calendar::IsoDate(draw.drawIndex);
        for (int position = 1; position <= 7; ++position)
            line += " " + std::to_string(draw.record[position]);
        lines.push_back(line);
    }
    return lines;
}

// Real draws, in the layouts that publishers use. The fitting ones are those of a 6-of-45 game
// with a bonus drawn on Saturdays (Korea's Lotto, December 2024 to February 2025); the others
// are those of the games the layouts come from.
TEST(ResultsImportTest, PublishedLayoutsReadAsTheirDrawsOrAreRefusedWithTheReason)
{
    const struct {
        const char* publisher;
        std::string source;
        std::vector<std::string> readAs;  // empty: the file is refused with error
        std::vector<std::string> draws;
        std::string error;
        int extraDraws = 0;
    } cases[] = {
        {"Lotto 6/49 download, quoted, CRLF, an extra draw of the date",
         "\"PRODUCT\",\"DRAW NUMBER\",\"SEQUENCE NUMBER\",\"DRAW DATE\",\"NUMBER DRAWN 1\",\"NUMBER DRAWN 2\",\"NUMBER "
         "DRAWN 3\",\"NUMBER DRAWN 4\",\"NUMBER DRAWN 5\",\"NUMBER DRAWN 6\",\"BONUS NUMBER\"\r\n"
         "\"649\",\"1150\",\"0\",\"2024-12-14\",\"8\",\"9\",\"18\",\"35\",\"39\",\"45\",\"25\"\r\n"
         "\"649\",\"1150\",\"1\",\"2024-12-14\",\"2\",\"3\",\"9\",\"15\",\"27\",\"29\",\"0\"\r\n"
         "\"649\",\"1151\",\"0\",\"2024-12-21\",\"2\",\"3\",\"9\",\"15\",\"27\",\"29\",\"8\"\r\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: column 4 \"DRAW DATE\", as in \"2024-12-14\"",
             "Numbers: columns 5 to 10 (\"NUMBER DRAWN 1\" to \"NUMBER DRAWN 6\"); bonus: column 11 \"BONUS NUMBER\"",
             "Draw type: column 3 \"SEQUENCE NUMBER\": the main draw of each date (0, else the first line) is taken",
             "Ignored: columns 1 \"PRODUCT\", 2 \"DRAW NUMBER\"",
             "Dates: December 14, 2024 to December 21, 2024",
         },
         {
             "2024-12-14 8 9 18 35 39 45 25",
             "2024-12-21 2 3 9 15 27 29 8",
         },
         "",
         1},
        {"Lotto 6/49 download, unquoted, no header",
         "649,1151,0,2024-12-21,2,3,9,15,27,29,8\n"
         "649,1151,1,2024-12-21,8,9,18,35,39,45,0\n649,1152,0,2024-12-28,30,31,32,35,36,37,5\n",
         {
             "Read as: fields separated by commas, no header line",
             "Date: the first field or fields that give a date, as in \"2024-12-21\"",
             "Numbers: the seven after the date, the last one the bonus",
             "Draw type: field 3, the sequence number: the main draw of each date (0, else the first line) is taken",
             "Ignored: any fields before the date and after the numbers",
             "Dates: December 21, 2024 to December 28, 2024",
         },
         {
             "2024-12-21 2 3 9 15 27 29 8",
             "2024-12-28 30 31 32 35 36 37 5",
         },
         "",
         1},
        {"Kaggle-style 6/49, dates in words",
         "Date,Num1,Num2,Num3,Num4,Num5,Num6,Bonus\n"
         "\"December 28, 2024\",30,31,32,35,36,37,5\n\"January 4, 2025\",1,9,10,13,35,44,5\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: column 1 \"Date\", as in \"December 28, 2024\"",
             "Numbers: columns 2 to 7 (\"Num1\" to \"Num6\"); bonus: column 8 \"Bonus\"",
             "Dates: December 28, 2024 to January 4, 2025",
         },
         {
             "2024-12-28 30 31 32 35 36 37 5",
             "2025-01-04 1 9 10 13 35 44 5",
         },
         "",
         0},
        {"the same, tab-separated",
         "Date\tNum1\tNum2\tNum3\tNum4\tNum5\tNum6\tBonus\n"
         "December 28, 2024\t30\t31\t32\t35\t36\t37\t5\n",
         {
             "Read as: fields separated by tabs, the header on the first line",
             "Date: column 1 \"Date\", as in \"December 28, 2024\"",
             "Numbers: columns 2 to 7 (\"Num1\" to \"Num6\"); bonus: column 8 \"Bonus\"",
             "Dates: December 28, 2024 to December 28, 2024",
         },
         {
             "2024-12-28 30 31 32 35 36 37 5",
         },
         "",
         0},
        {"New York open data, numbers in one field, date-times",
         "Draw Date,Winning Numbers,Bonus #,Extra #\n2025-01-04T00:00:00.000,01 09 10 13 35 44,05,\n"
         "2025-01-11T00:00:00.000,\"04,08,22,26,32,38\",27,\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: column 1 \"Draw Date\", as in \"2025-01-04T00:00:00.000\"",
             "Numbers: all in column 2 \"Winning Numbers\"; bonus: column 3 \"Bonus #\"",
             "Ignored: column 4 \"Extra #\"",
             "Dates: January 4, 2025 to January 11, 2025",
         },
         {
             "2025-01-04 1 9 10 13 35 44 5",
             "2025-01-11 4 8 22 26 32 38 27",
         },
         "",
         0},
        {"date-times with a blank, no header",
         "2025-02-01 00:00:00 5 7 12 20 25 26 28\n",
         {"Read as: fields separated by blanks, no header line",
          "Date: the first field or fields that give a date, as in \"2025-02-01 00:00:00\"",
          "Numbers: the seven after the date, the last one the bonus",
          "Ignored: any fields before the date and after the numbers", "Dates: February 1, 2025 to February 1, 2025"},
         {"2025-02-01 5 7 12 20 25 26 28"},
         ""},
        {"UK National Lottery download",
         "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine,DrawNumber\n"
         "18-Jan-2025,10,16,19,27,37,38,13,4,Arthur,3045\n11-Jan-2025,4,8,22,26,32,38,27,7,Merlin,3043\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: column 1 \"DrawDate\", as in \"18-Jan-2025\"",
             "Numbers: columns 2 to 7 (\"Ball 1\" to \"Ball 6\"); bonus: column 8 \"Bonus Ball\"",
             "Ignored: columns 9 to 11 (\"Ball Set\" to \"DrawNumber\")",
             "Dates: January 11, 2025 to January 18, 2025",
         },
         {
             "2025-01-11 4 8 22 26 32 38 27",
             "2025-01-18 10 16 19 27 37 38 13",
         },
         "",
         0},
        {"a spreadsheet's semicolons, byte-order mark, CRLF, day first, two-digit years",
         "\xEF\xBB\xBF"
         "Date;N1;N2;N3;N4;N5;N6;Bonus\r\n25/01/25;30;31;34;39;41;45;7\r\n01/02/25;5;7;12;20;25;26;28\r\n"
         "08/02/25;21;25;27;32;37;38;20\r\n",
         {
             "Read as: fields separated by semicolons, the header on the first line",
             "Date: column 1 \"Date\", as in \"25/01/25\", the day before the month, years of two digits",
             "Numbers: columns 2 to 7 (\"N1\" to \"N6\"); bonus: column 8 \"Bonus\"",
             "Dates: January 25, 2025 to February 8, 2025",
         },
         {
             "2025-01-25 30 31 34 39 41 45 7",
             "2025-02-01 5 7 12 20 25 26 28",
             "2025-02-08 21 25 27 32 37 38 20",
         },
         "",
         0},
        {"a leading weekday column, ordinal days",
         "Day,Date,1st Number,2nd Number,3rd Number,4th Number,5th Number,6th Number,Bonus\n"
         "Saturday,Saturday 8th February 2025,21,25,27,32,37,38,20\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: column 2 \"Date\", as in \"Saturday 8th February 2025\"",
             "Numbers: columns 3 to 8 (\"1st Number\" to \"6th Number\"); bonus: column 9 \"Bonus\"",
             "Ignored: column 1 \"Day\"",
             "Dates: February 8, 2025 to February 8, 2025",
         },
         {
             "2025-02-08 21 25 27 32 37 38 20",
         },
         "",
         0},
        {"year, month and day columns",
         "Year,Month,Day,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball\n"
         "2025,2,1,5,7,12,20,25,26,28\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: year, month and day in columns 1 to 3 (\"Year\" to \"Day\"), as in \"2025-2-1\"",
             "Numbers: columns 4 to 9 (\"Ball 1\" to \"Ball 6\"); bonus: column 10 \"Bonus Ball\"",
             "Dates: February 1, 2025 to February 1, 2025",
         },
         {
             "2025-02-01 5 7 12 20 25 26 28",
         },
         "",
         0},
        {"month, day and year as three fields, no header, CR line ends",
         "2,1,2025,5,7,12,20,25,26,28\r2,8,2025,21,25,27,32,37,38,20\r",
         {
             "Read as: fields separated by commas, no header line",
             "Date: the first field or fields that give a date, as in \"2/1/2025\", the month before the day",
             "Numbers: the seven after the date, the last one the bonus",
             "Ignored: any fields before the date and after the numbers",
             "Dates: February 1, 2025 to February 8, 2025",
         },
         {
             "2025-02-01 5 7 12 20 25 26 28",
             "2025-02-08 21 25 27 32 37 38 20",
         },
         "",
         0},
        {"compact dates, blanks",
         "20250104 1 9 10 13 35 44 5\n20250111 4 8 22 26 32 38 27\n",
         {
             "Read as: fields separated by blanks, no header line",
             "Date: the first field or fields that give a date, as in \"20250104\"",
             "Numbers: the seven after the date, the last one the bonus",
             "Ignored: any fields before the date and after the numbers",
             "Dates: January 4, 2025 to January 11, 2025",
         },
         {
             "2025-01-04 1 9 10 13 35 44 5",
             "2025-01-11 4 8 22 26 32 38 27",
         },
         "",
         0},
        {"a draw moved to the next day",
         "date,n1,n2,n3,n4,n5,n6,bonus\n2025-02-01,5,7,12,20,25,26,28\n2025-02-09,21,25,27,32,37,38,20\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: column 1 \"date\", as in \"2025-02-01\"",
             "Numbers: columns 2 to 7 (\"n1\" to \"n6\"); bonus: column 8 \"bonus\"",
             "Dates: February 1, 2025 to February 8, 2025",
         },
         {
             "2025-02-01 5 7 12 20 25 26 28",
             "2025-02-08 21 25 27 32 37 38 20",
         },
         "",
         0},
        {"results table with a winning-numbers column",
         "Draw,Date,Winning Number 1,2,3,4,5,6,Additional Number,From Last\n"
         "1157,01-Feb-25,5,7,12,20,25,26,28,\n1158,08-Feb-25,21,25,27,32,37,38,20,\n",
         {
             "Read as: fields separated by commas, the header on the first line",
             "Date: column 2 \"Date\", as in \"01-Feb-25\", years of two digits",
             "Numbers: columns 3 to 8 (\"Winning Number 1\" to \"6\"); bonus: column 9 \"Additional Number\"",
             "Ignored: columns 1 \"Draw\", 10 \"From Last\"",
             "Dates: February 1, 2025 to February 8, 2025",
         },
         {
             "2025-02-01 5 7 12 20 25 26 28",
             "2025-02-08 21 25 27 32 37 38 20",
         },
         "",
         0},
        {"UK Lotto of today, 6 of 59",
         "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine,DrawNumber\n"
         "12-Jun-2024,59,40,13,42,41,51,5,3,Arthur,2971\n",
         {},
         {},
         "results.csv: numbers up to 59 were found, first at line 2: the file is of another game; this history is 6 of "
         "54 with a bonus number, drawn on Wednesdays and Saturdays",
         0},
        {"New York Powerball open data",
         "Draw Date,Winning Numbers,Multiplier\n12/28/2024,06 31 51 54 55 12,2\n12/18/2024,06 15 18 33 49 07,2\n",
         {},
         {},
         "results.csv: numbers up to 55 were found, first at line 2: the file is of another game; this history is 6 of "
         "54 with a bonus number, drawn on Wednesdays and Saturdays",
         0},
        {"Lotto Texas: no bonus",
         "Lotto Texas,11,14,1992,13,16,22,29,32,36\n",
         {},
         {},
         "results.csv: has no bonus number: its lines give six numbers, first at line 1; this history is 6 of 54 with "
         "a bonus number, drawn on Wednesdays and Saturdays",
         0},
        {"Philippine results table: no bonus",
         "LOTTO GAME,COMBINATIONS,DRAW DATE,JACKPOT,WINNERS\n"
         "Lotto 6/45,05-07-12-20-25-26,2/1/2025,\"9,000,000.00\",0\n",
         {},
         {},
         "results.csv: has no bonus number: its lines give six numbers, first at line 2; this history is 6 of 54 with "
         "a bonus number, drawn on Wednesdays and Saturdays",
         0},
        {"Singapore Toto: Mondays and Thursdays",
         "Draw,Date,Winning Number 1,2,3,4,5,6,Additional Number\n"
         "4128,06-Nov-25,3,20,24,29,32,44,46\n4129,10-Nov-25,2,11,12,19,25,36,16\n4131,17-Nov-25,3,9,12,18,19,34,24\n",
         {},
         {},
         "results.csv: 3 of 3 dates are not on a Wednesday or Saturday, first at line 2 (November 6, 2025, a "
         "Thursday): the file is of another game; this history is 6 of 54 with a bonus number, drawn on Wednesdays and "
         "Saturdays",
         0},
        {"no header, eight numbers a line",
         "2025-02-01,5,7,12,20,25,26,28,41\n2025-02-08,21,25,27,32,37,38,20,44\n",
         {},
         {},
         "results.csv: its lines give 8 numbers, first at line 1: the file is of another game; this history is 6 of "
         "54 with a bonus number, drawn on Wednesdays and Saturdays"},
        {"Lotto Max: seven main numbers",
         "PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,"
         "NUMBER DRAWN 4,NUMBER DRAWN 5,NUMBER DRAWN 6,NUMBER DRAWN 7,BONUS NUMBER\n",
         {},
         {},
         "results.csv: 7 main numbers (\"NUMBER DRAWN 1\" to \"NUMBER DRAWN 7\"): the file is of another game; this "
         "history is 6 of 54 with a bonus number, drawn on Wednesdays and Saturdays",
         0},
        {"EuroMillions: five main numbers",
         "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,DrawNumber\n",
         {},
         {},
         "results.csv: 5 main numbers (\"Ball 1\" to \"Ball 5\"): the file is of another game; this history is 6 of 54 "
         "with a bonus number, drawn on Wednesdays and Saturdays",
         0},
        {"two supplementary numbers",
         "Draw number,Draw date,Winning Number 1,Winning Number 2,Winning Number 3,Winning Number 4,"
         "Winning Number 5,Winning Number 6,Supplementary Number 1,Supplementary Number 2\n",
         {},
         {},
         "results.csv: two bonus columns, column 9 \"Supplementary Number 1\" and column 10 \"Supplementary Number "
         "2\": the file is of another game; this history is 6 of 54 with a bonus number, drawn on Wednesdays and "
         "Saturdays",
         0},
        {"UK National Lottery, older file",
         "DRAW DATE,BALL 1,BALL 2,BALL 3,BALL 4,BALL 5,BALL 6,BONUS BALL,BALL SET,MACHINE,DRAW NUMBER,JACKPOT,WINNER 1,"
         "PRIZE 1\n"
         "25-Jan-2025,30,31,34,39,41,45,7,2,Lancelot,1156,\"2,000,000\",0,0\n",
         {"Read as: fields separated by commas, the header on the first line",
          "Date: column 1 \"DRAW DATE\", as in \"25-Jan-2025\"",
          "Numbers: columns 2 to 7 (\"BALL 1\" to \"BALL 6\"); bonus: column 8 \"BONUS BALL\"",
          "Ignored: columns 9 to 14 (\"BALL SET\" to \"PRIZE 1\")", "Dates: January 25, 2025 to January 25, 2025"},
         {"2025-01-25 30 31 34 39 41 45 7"},
         ""},
        {"Lotto Max, another file",
         "PlayDate,No1,No2,No3,No4,No5,No6,No7,Bonus,Jackpot\n",
         {},
         {},
         "results.csv: 7 main numbers (\"No1\" to \"No7\"): the file is of another game; this history is 6 of 54 with "
         "a bonus number, drawn on Wednesdays and Saturdays"},
        {"La Primitiva, user file",
         "FECHA;N1;N2;N3;N4;N5;N6;Complementario;Reintegro\n",
         {},
         {},
         "results.csv: the header names no date column"},
        {"FDJ EuroMillions",
         "date_de_tirage;boule_1;boule_2;boule_3;boule_4;boule_5;etoile_1;etoile_2\n",
         {},
         {},
         "results.csv: the header names no columns for the numbers, such as n1 to n6"},
        {"a JSON answer",
         "{\"returnValue\":\"success\",\"drwNo\":1158,\"drwNoDate\":\"2025-02-08\",\"drwtNo1\":21}\n",
         {},
         {},
         "results.csv: a JSON file: save the results as CSV",
         0},
        {"an HTML page",
         "\n<!DOCTYPE html>\n<html><body><table><tr><td>2025-02-08</td></tr></table></body></html>\n",
         {},
         {},
         "results.csv: an HTML page: save the results as CSV",
         0},
        {"an Excel workbook",
         std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml",
         {},
         {},
         "results.csv: an Excel workbook (.xlsx): save it as CSV",
         0},
        {"a column named twice",
         "Date,Ball 1,Ball 1,Ball 3,Ball 4,Ball 5,Ball 6,Bonus\n2025-02-08,21,25,27,32,37,38,20\n",
         {},
         {},
         "results.csv: the header names \"Ball 1\" twice, in columns 2 and 3",
         0},
        {"two date columns",
         "Draw Date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus,Claim "
         "Date\n2025-02-08,21,25,27,32,37,38,20,2025-08-07\n",
         {},
         {},
         "results.csv: two date columns, column 1 \"Draw Date\" and column 9 \"Claim Date\": which one dates the draw "
         "cannot be told",
         0},
        {"day and month order open",
         "date,n1,n2,n3,n4,n5,n6,bonus\n01/02/2025,5,7,12,20,25,26,28\n02/01/2025,5,7,12,20,25,26,28\n",
         {},
         {},
         "results.csv: the order of day and month cannot be settled: 01/02/2025 (line 2) is a draw day only day first "
         "(Saturday February 1, 2025), 02/01/2025 (line 3) only month first (Saturday February 1, 2025)",
         0},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.publisher);
        const ResultsReading reading = ParseResults(example.source, "results.csv");
        EXPECT_EQ(reading.read, example.error.empty());
        EXPECT_EQ(reading.error, example.error);
        EXPECT_EQ(reading.readAs, example.readAs);
        EXPECT_EQ(DrawLines(reading), example.draws);
        EXPECT_EQ(reading.extraDraws, example.extraDraws);
        EXPECT_EQ(SkippedLines(reading), std::vector<std::string>{});
    }
}

}  // namespace
