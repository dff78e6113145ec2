// The import of a results file from the command line: what it prints, what it writes, its exit
// statuses, and that the results file itself stays as it was.

#include "support/child_process.h"
#include "support/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The header line of a history file. The tests use it both to build input and to spell out the
// expected files, so a change of the columns shows in both.
const std::string Header = "date,n1,n2,n3,n4,n5,n6,bonus\n";
// Three draws, the second one missing.
const std::string History = Header
    + "1987-06-03,1,2,3,4,5,6,7\n"
      "1987-06-06,0,0,0,0,0,0,0\n"
      "1987-06-10,8,9,10,11,12,13,14\n";
// Fills draw 1, conflicts on draw 2, extends by draw 4 past the missing draw 3, skips line 5.
const std::string Results = "Draw Date;Ball 1;Ball 2;Ball 3;Ball 4;Ball 5;Ball 6;Bonus\r\n"
                            "06/06/1987;41;42;43;44;45;46;47\r\n"
                            "10/06/1987;8;9;10;11;12;13;54\r\n"
                            "17/06/1987;31;32;33;34;35;36;37\r\n"
                            "30/05/1987;31;32;33;34;35;36;37\r\n";

// Gives each test a fresh directory with the history and the results above in it, and runs the
// real program there. Tests that need other contents overwrite the files before the run.
class ImportCommandTest : public testing::Test {
protected:
    // Declared before the two paths, whose initialisers use it; members are set up in the order of
    // their declaration.
    TemporaryDirectory directory;
    fs::path history = directory / "history.csv";
    fs::path results = directory / "results.csv";

    void SetUp() override
    {
        WriteFile(history, History);
        WriteFile(results, Results);
    }

    // What is left of a finished run. The outcome is text such as "exit status 0", and stdout and
    // stderr are kept apart because the tests check which of them a message goes to.
    struct Run {
        std::string outcome;
        std::string output;
        std::string errors;
    };
    Run Tallyhex(std::vector<std::string> arguments)
    {
        // No display: an import never needs one.
        arguments.insert(arguments.begin(), TALLYHEX_BINARY);
        // The program runs inside the directory, so tests can pass bare file names, and its
        // messages name the files the same way. XDG_DATA_HOME points in there too, which keeps a
        // run without --history away from the data file of whoever runs the tests.
        ChildProcess program({arguments,
                              {{"XDG_DATA_HOME", (directory / "data").string()},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""},
                               {"QT_QPA_PLATFORM", ""}},
                              directory.Path()});
        // An ASSERT macro returns without a value and so cannot stand in a function that returns a
        // Run.
        EXPECT_TRUE(program.WaitForEnd());
        return {program.Outcome(), program.Output(), program.Errors()};
    }
};

// What an import of Results into History prints, with the conflict's outcome and the last line.
std::string Report(const std::string& conflict, const std::string& lastLine)
{
    return "Read as: fields separated by semicolons, the header on the first line\n"
           "Date: column 1 \"Draw Date\", as in \"06/06/1987\", the day before the month\n"
           "Numbers: columns 2 to 7 (\"Ball 1\" to \"Ball 6\"); bonus: column 8 \"Bonus\"\n"
           "Dates: June 6, 1987 to June 17, 1987\n"
           "1 draw added\n"
           "1 missing draw left between them\n"
           "1 missing draw filled in\n"
           "0 draws unchanged\n"
           "1 conflict: "
        + conflict
        + "\n"
          "1 line skipped\n"
          "Conflict on 1987-06-10: the history has 8 9 10 11 12 13 bonus 14, the results 8 9 10 11 12 13 bonus 54\n"
          "results.csv:5: 1 line before the first draw, June 3, 1987: May 30, 1987\n"
        + lastLine + "\n";
}

TEST_F(ImportCommandTest, MergesIntoTheHistoryAndKeepsItsNumbersInAConflict)
{
    const Run run = Tallyhex({"--import", "results.csv", "--history", "history.csv"});
    EXPECT_EQ(run.outcome, "exit status 0") << run.errors;
    EXPECT_EQ(run.output, Report("the history keeps its numbers", "Written: history.csv now holds 5 draws."));
    // The conflicting draw keeps its bonus 14, and the gap on June 13 is filled with a row of
    // zeros, so the rows still follow the Wednesdays and Saturdays without a hole.
    EXPECT_EQ(ReadFile(history),
              Header
                  + "1987-06-03,1,2,3,4,5,6,7\n"
                    "1987-06-06,41,42,43,44,45,46,47\n"
                    "1987-06-10,8,9,10,11,12,13,14\n"
                    "1987-06-13,0,0,0,0,0,0,0\n"
                    "1987-06-17,31,32,33,34,35,36,37\n");
    EXPECT_EQ(ReadFile(results), Results);

    // Again: everything is in the history now but the conflict, so nothing is written.
    struct stat before {};
    // The inode is noted because a file that is replaced by a new one gets another, even if the
    // contents are equal.
    ASSERT_EQ(::stat(history.c_str(), &before), 0);
    const Run again = Tallyhex({"--import", "results.csv", "--history", "history.csv"});
    EXPECT_EQ(again.outcome, "exit status 0") << again.errors;
    // The two unchanged draws are June 6 and June 17, which the first run took over. June 10 still
    // differs and is reported again. The line break in front keeps "0 draws added" from matching
    // the end of a larger number such as 10.
    EXPECT_NE(again.output.find("\n0 draws added\n0 missing draws left between them\n0 missing draws filled "
                                "in\n2 draws unchanged\n1 conflict"),
              std::string::npos)
        << again.output;
    EXPECT_TRUE(again.output.ends_with("Nothing to write: the import changes nothing in the history.\n"));
    struct stat after {};
    ASSERT_EQ(::stat(history.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(ImportCommandTest, PreferImportTakesTheResultsNumbers)
{
    const Run run = Tallyhex({"--import", "results.csv", "--history", "history.csv", "--prefer-import"});
    EXPECT_EQ(run.outcome, "exit status 0") << run.errors;
    EXPECT_EQ(run.output, Report("the results' numbers are taken", "Written: history.csv now holds 5 draws."));
    // The line breaks on both sides make this match a whole row, with the bonus 54 from the
    // results.
    EXPECT_NE(ReadFile(history).find("\n1987-06-10,8,9,10,11,12,13,54\n"), std::string::npos);
}

TEST_F(ImportCommandTest, ADryRunPrintsTheSameSummaryAndWritesNothing)
{
    // --dry-run stands before --import here, so the order of the options must not matter.
    const Run run = Tallyhex({"--dry-run", "--import", "results.csv", "--history", "history.csv"});
    EXPECT_EQ(run.outcome, "exit status 0") << run.errors;
    EXPECT_EQ(run.output, Report("the history keeps its numbers", "Dry run: nothing is written."));
    EXPECT_EQ(ReadFile(history), History);
    EXPECT_EQ(ReadFile(results), Results);
    // Just history.csv and results.csv: neither a temporary file nor the data directory was left
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.Path()), fs::directory_iterator()), 2);
}

TEST_F(ImportCommandTest, WithoutHistoryTheUsersDataFileIsMadeFromTheBuiltInHistory)
{
    // No header, fields separated by blanks, and the newer draw first. The draw of February 19 is
    // in the built-in history already and that of February 22 is new.
    WriteFile(results, "1997-02-22 1 2 3 4 5 6 7\n1997-02-19 15 28 38 39 40 48 29\n");
    const Run run = Tallyhex({"--import", "results.csv"});
    EXPECT_EQ(run.outcome, "exit status 0") << run.errors;
    // Nothing in the test creates these directories; the run has to make them.
    const fs::path dataFile = directory / "data" / "tallyhex" / "history.csv";
    // With draws on Wednesdays and Saturdays, June 3, 1987 to February 22, 1997 is 507 weeks and 3
    // days: 2 * 507 = 1014 draws in the full weeks, then the last Wednesday and Saturday, 1016 in
    // all.
    EXPECT_TRUE(run.output.ends_with("Written: " + dataFile.string() + " now holds 1016 draws.\n")) << run.output;
    const std::string text = ReadFile(dataFile);
    EXPECT_TRUE(text.starts_with(Header + "1987-06-03,7,23,24,27,28,30,46\n"));
    // The rows are written in the order of their dates, although the results had them the other
    // way round.
    EXPECT_TRUE(text.ends_with("\n1997-02-19,15,28,38,39,40,48,29\n1997-02-22,1,2,3,4,5,6,7\n"));
    EXPECT_NE(run.output.find("1 draw unchanged\n"), std::string::npos);
}

TEST_F(ImportCommandTest, UnreadableOrUnsettledResultsEndWithStatus2AndWriteNothing)
{
    // November 7 and July 11, 1987 were both Saturdays. Both readings fall on a day of a draw, so
    // the weekday cannot settle the order either.
    WriteFile(directory / "ambiguous.csv", "07/11/1987 1 2 3 4 5 6 7\n");
    WriteFile(directory / "notes.txt", "Draws of the summer\nto be typed in\n");
    WriteFile(directory / "uk.csv",
              "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine\n"
              "12-Jun-2024,59,40,13,42,41,51,5,3,Arthur\n");
    WriteFile(directory / "results.html", "<!DOCTYPE html>\n<html><table></table></html>\n");
    {
        // The inner block closes the stream, so the empty file exists and is no longer open when
        // it is resized.
        std::ofstream huge(directory / "huge.csv");
    }
    // One byte over the limit of 64 MiB, reached by resizing instead of writing that much data.
    fs::resize_file(directory / "huge.csv", 64 * 1024 * 1024 + 1);
    // The error is compared whole, so it must name the file just as the command line did. The name
    // "." stands for the directory the program runs in.
    const struct {
        std::string results;
        std::string error;
    } cases[] = {
        {"missing.csv", "tallyhex: missing.csv: does not exist\n"},
        {".", "tallyhex: .: is a directory\n"},
        {"huge.csv", "tallyhex: huge.csv: is larger than 64 MiB\n"},
        {"notes.txt", "tallyhex: notes.txt: no line gives a date and seven numbers\n"},
        {"uk.csv",
         "tallyhex: uk.csv: numbers up to 59 were found, first at line 2: the file is of another game; this "
         "history is 6 of 54 with a bonus number, drawn on Wednesdays and Saturdays\n"},
        {"results.html", "tallyhex: results.html: an HTML page: save the results as CSV\n"},
        {"ambiguous.csv",
         "tallyhex: ambiguous.csv: the order of day and month cannot be settled: 07/11/1987 "
         "(line 1) reads as Saturday November 7, 1987 (day first) or as Saturday July 11, 1987 "
         "(month first)\n"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.results);
        const Run run = Tallyhex({"--import", example.results, "--history", "history.csv"});
        EXPECT_EQ(run.outcome, "exit status 2");
        EXPECT_EQ(run.errors, example.error);
        // A refusal comes before any summary: stdout stays empty and the reason goes to stderr.
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(ReadFile(history), History);
    }
}

TEST_F(ImportCommandTest, AHistoryThatCannotBeWrittenEndsWithStatus3)
{
    // A missing FILE starts from the built-in history, whose draws the results contradict.
    const Run run
        = Tallyhex({"--import", "results.csv", "--history", "no-such-directory/history.csv", "--prefer-import"});
    // Status 3 tells a failed write from the status 2 of input that cannot be used.
    EXPECT_EQ(run.outcome, "exit status 3");
    EXPECT_EQ(run.errors, "tallyhex: cannot create a temporary file in no-such-directory: No such file or directory\n");
    // The summary is printed although the write fails. The conflicts are June 6, 10 and 17; May 30
    // lies before the first draw and is skipped.
    EXPECT_NE(run.output.find("\n3 conflicts: the results' numbers are taken\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Written"), std::string::npos);
    // The directory of a file named with --history is not created, unlike that of the user's own
    // data file.
    EXPECT_FALSE(fs::exists(directory / "no-such-directory"));
    EXPECT_EQ(ReadFile(results), Results);
}

// A run that cannot do all it is asked says so and changes nothing it could not read; one that
// writes keeps what the file was, its owner too.
TEST_F(ImportCommandTest, NoRunMisleads)
{
    const fs::path dataFile = directory / "data" / "tallyhex" / "history.csv";
    const std::string badData = Header + "1987-06-03,1,2,3,4,5,6,7\n1987-06-06,1,2,3,4,5,6,55\n";
    const std::string badDataError = dataFile.string() + ":3: 55 is not a number from 1 to 54\n";
    const std::string twice = " is given twice\nTry 'tallyhex --help'.\n";
    // A user other than the one who runs it: the run as root must not take the file over.
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    // The same rule for the group. An ordinary user may not give a file away, so for one the chown
    // below sets what is already there; as root it hands the file to 65534.
    const gid_t group = geteuid() == 0 ? 65534 : getegid();
    // One run each. prepare changes the fresh files before the run and may be null.
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> arguments;
        std::string outcome;
        std::string errors;
        std::string outputEnd;  // of stdout; empty when it must be empty
        // Where this is false, the files under the directory must be the same after the run as
        // before it.
        bool writes = false;  // whether files may change
    } cases[] = {
        {"an import into a data file that fails to load",
         [&] {
             fs::create_directories(dataFile.parent_path());
             WriteFile(dataFile, badData);
         },
         {"--import", "results.csv"},
         "exit status 2",
         badDataError,
         ""},
        {"an export of a data file that fails to load",
         [&] {
             fs::create_directories(dataFile.parent_path());
             WriteFile(dataFile, badData);
         },
         {"--export-history", "out.csv"},
         "exit status 2",
         badDataError,
         ""},
        {"an import into a file that cannot be replaced",
         [&] { fs::permissions(history, static_cast<fs::perms>(0444)); },
         {"--import", "results.csv", "--history", "history.csv"},
         "exit status 3",
         "tallyhex: cannot replace history.csv: it has no write permission\n",
         "\nNothing was written: cannot replace history.csv: it has no write permission\n"},
        {"an import into a file of another user",
         [&] {
             // The assertion leaves just this lambda when it fails; the failure is recorded, and
             // the run still follows.
             ASSERT_EQ(chown(history.c_str(), owner, group), 0);
             // Differs from the 0644 that the loop sets, so a new file with ordinary permissions
             // in place of the old one would be noticed.
             fs::permissions(history, static_cast<fs::perms>(0640));
         },
         {"--import", "results.csv", "--history", "history.csv"},
         "exit status 0",
         "",
         "\nWritten: history.csv now holds 5 draws.\n",
         true},
        {"--import twice",
         nullptr,
         {"--import", "results.csv", "--import", "results.csv"},
         "exit status 2",
         "tallyhex: --import" + twice,
         ""},
        {"--dry-run twice",
         nullptr,
         {"--dry-run", "--import", "results.csv", "--dry-run"},
         "exit status 2",
         "tallyhex: --dry-run" + twice,
         ""},
        {"-h and --help", nullptr, {"-h", "--help"}, "exit status 2", "tallyhex: --help" + twice, ""},
        {"a NUL and a byte that is no UTF-8 in the results",
         [&] {
             // The s suffix keeps the part after the NUL; as a plain literal the text would end
             // there. In the messages the two bytes must appear as the visible escapes \0 and
             // \xff.
             WriteFile(results,
                       "06/06/1987;1;2;3;4;5;6;7\n06/06/19\0"
                       "87;1;2;3;4;5;6;7\n10/06/1987;1;2;3;\xFF"
                       ";5;6;7\n"s);
         },
         {"--import", "results.csv", "--history", "history.csv", "--dry-run"},
         "exit status 0",
         "",
         "results.csv:2: 1 line with a date that cannot be read: \"06/06/19\\087\"\n"
         "results.csv:3: 1 line with a number that is not one from 1 to 54: \"\\xff\" is not a number\n"
         "Dry run: nothing is written.\n"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The cases share one directory, so what an earlier one left is cleared and the two input
        // files are written anew.
        fs::remove_all(directory / "data");
        fs::remove(directory / "out.csv");
        WriteFile(history, History);
        fs::permissions(history, static_cast<fs::perms>(0644));
        WriteFile(results, Results);
        if (test.prepare)
            test.prepare();
        // Taken after prepare, so the run is measured against the owner and mode that the case has
        // just set.
        struct stat before {};
        ASSERT_EQ(stat(history.c_str(), &before), 0);
        const auto files = FilesUnder(directory.Path());
        const Run run = Tallyhex(test.arguments);
        EXPECT_EQ(run.outcome, test.outcome);
        EXPECT_EQ(run.errors, test.errors);
        // An empty outputEnd asks for empty output. ends_with alone would not do, since any text
        // ends with the empty string.
        EXPECT_TRUE(test.outputEnd.empty() ? run.output.empty() : run.output.ends_with(test.outputEnd)) << run.output;
        if (!test.writes) {
            EXPECT_EQ(FilesUnder(directory.Path()), files);
        }
        struct stat after {};
        ASSERT_EQ(stat(history.c_str(), &after), 0);
        // Checked in all cases, also where the run writes: the history must keep its owner, group
        // and mode.
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(ImportCommandTest, ImportOptionsOutOfPlaceAreRefused)
{
    // Each list breaks a rule of its own: two options that need --import stand without it,
    // --import is joined with --play, and --import lacks its file.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"--dry-run"},
             {"--prefer-import", "--history", "history.csv"},
             {"--import", "results.csv", "--play", "events.txt"},
             {"--import"},
         }) {
        // Names the first option only, so the two cases that begin with --import carry the same
        // trace.
        SCOPED_TRACE(arguments.front());
        const Run run = Tallyhex(arguments);
        EXPECT_EQ(run.outcome, "exit status 2");
        EXPECT_NE(run.errors.find("Try 'tallyhex --help'."), std::string::npos);
    }
    // Checked once after the four runs, as none of them may touch the history.
    EXPECT_EQ(ReadFile(history), History);
}

}  // namespace
