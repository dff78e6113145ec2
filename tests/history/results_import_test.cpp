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
        lines.push_back(std::to_string(skipped.line) + ": " + skipped.reason + (skipped.detail.empty() ? "" : ": " + skipped.detail));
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
        EXPECT_EQ(imported.report.summary,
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
                                                 "1987-06-04,1,2,3,4,5,6,7\n"
                                                 "1987-05-30,1,2,3,4,5,6,7\n"
                                                 "2077-02-17,1,2,3,4,5,6,7\n"
                                                 "1987-02-30,1,2,3,4,5,6,7\n"
                                                 "yesterday,1,2,3,4,5,6,7\n"
                                                 "1987-06-17,1,2,3,4,5,6,55\n"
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
                  "2: June 4, 1987 is no draw day: a Thursday",
                  "3: May 30, 1987 is before the first draw, June 3, 1987",
                  "4: February 17, 2077 is past the last draw of the calendar, "
                  "February 13, 2077",
                  "5: \"1987-02-30\" is not a date",
                  "6: \"yesterday\" is not a date",
                  "7: 55 is not a number from 1 to 54",
                  "8: 0 is not a number from 1 to 54",
                  "9: 5 appears twice",
                  "10: \"bonus\" is empty",
                  "11: \"x\" is not a number",
                  "12: \"n3\" is empty",
                  "13: June 20, 1987 is also on line 14 with other numbers: both "
                  "are skipped",
                  "14: June 20, 1987 is also on line 13 with other numbers: both "
                  "are skipped",
                  "16: June 24, 1987 is the same draw as on line 15",
                  "18: the line is longer than 4096 characters",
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
              std::vector<std::string>{"1: \"Thu, 03 Jun 1987\": June 3, 1987 is a Wednesday"});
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
         "results.csv: the order of day and month cannot be settled: 03/06/1987 (line 1) reads as Wednesday June "
         "3, 1987 (day first) or as Friday March 6, 1987 (month first)"},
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

TEST(ResultsImportTest, TheReportListsTwentySkippedLinesAndCountsTheRest)
{
    std::string source = "1987-06-03 1 2 3 4 5 6 7\n";
    for (int line = 2; line <= 24; ++line)
        source += "1987-06-04 1 2 3 4 5 6 7\n";
    const Imported imported = Import(source);
    EXPECT_EQ(imported.reading.skipped.size(), 23u);
    EXPECT_TRUE(imported.report.summary.ends_with("23 lines skipped\n"));
    std::string expected;
    for (int line = 2; line <= 21; ++line)
        expected += "results.csv:" + std::to_string(line) + ": June 4, 1987 is no draw day: a Thursday\n";
    EXPECT_EQ(imported.report.details, expected + "... and 3 more lines skipped\n");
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

}  // namespace
