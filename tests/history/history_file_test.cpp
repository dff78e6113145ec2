/*
 * Checks how a history becomes a CSV file and comes back: parsing with a message for the first
 * fault, formatting, reading from disk, and saving by replacing the file as a whole. The parse and
 * format tests work on strings; the disk tests each get a temporary directory and compare its full
 * listing afterwards, so that a file left behind by a save fails them. Error texts are compared
 * word for word, so a changed message in the program needs the same change here. Some tests depend
 * on the system: on giving up root's rights, on the user nobody, or on the flock command.
 */
#include "history/history_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "history/builtin_history.h"
#include "history/draw_calendar.h"
#include "support/files.h"
#include "support/held_lock.h"
#include "support/temporary_directory.h"
#include "support/unprivileged_user.h"

namespace {

namespace fs = std::filesystem;

const std::string Header = "date,n1,n2,n3,n4,n5,n6,bonus\n";

// The line of draw index i with the given numbers text (default: a valid draw).
std::string DrawLine(int index, const std::string& numbers = "1,2,3,4,5,6,7")
{
    // The date is the right one for the index, so a test that passes faulty numbers gets the
    // message about those numbers and not one about the date.
    return Calendar::IsoDate(index) + "," + numbers + "\n";
}

// The header and the valid lines of draws 0..count-1: the next line written is line count + 2.
std::string ValidLines(int count)
{
    std::string text = Header;
    for (int index = 0; index < count; ++index)
        text += DrawLine(index);
    return text;
}

using Status = HistoryReadResult::Status;

TEST(HistoryFileParseTest, EveryFaultGetsItsOneLineMessage)
{
    // Long enough to show that a number far beyond any integer type is judged without overflow,
    // and that the message quotes its first 20 characters.
    const std::string tenMegabytes(10'000'000, '7');
    // Lines and columns count from 1, columns in bytes: "1987-06-03,1,2,3," is 17 bytes, so the
    // NUL after it is in column 18. That string is given its length, 25, because a NUL would
    // otherwise end it. Field counts include the date, so ten million commas make 10000001 fields.
    // The line after the largest history has the correct next date, 2077-02-17, so its error can
    // come from the number of draws alone.
    const struct {
        const char* what;
        std::string content;
        std::string error;
    } cases[] = {
        {"empty file", "", "history.csv:1: empty file, expected the header \"date,n1,n2,n3,n4,n5,n6,bonus\""},
        {"only a byte-order mark", "\xEF\xBB\xBF",
         "history.csv:1: empty file, expected the header \"date,n1,n2,n3,n4,n5,n6,bonus\""},
        {"header only", Header, "history.csv:2: no draws after the header"},
        {"header only, no newline", "date,n1,n2,n3,n4,n5,n6,bonus", "history.csv:2: no draws after the header"},
        {"wrong header", "date,n1,n2,n3,n4,n5,n6\n" + DrawLine(0),
         "history.csv:1: the header should be \"date,n1,n2,n3,n4,n5,n6,bonus\""},
        {"header in other case", "Date,N1,N2,N3,N4,N5,N6,Bonus\n" + DrawLine(0),
         "history.csv:1: the header should be \"date,n1,n2,n3,n4,n5,n6,bonus\""},
        {"draws without a header", DrawLine(0) + DrawLine(1),
         "history.csv:1: the header should be \"date,n1,n2,n3,n4,n5,n6,bonus\""},
        {"too few fields", ValidLines(1) + DrawLine(1, "1,2,3,4,5,6"), "history.csv:3: too few fields (7, expected 8)"},
        {"too many fields", ValidLines(2) + DrawLine(2, "1,2,3,4,5,6,7,8"),
         "history.csv:4: too many fields (9, expected 8)"},
        {"empty line", ValidLines(1) + "\n" + DrawLine(1), "history.csv:3: empty line"},
        {"blank line at the end", ValidLines(3) + " \t\r\n", "history.csv:5: empty line"},
        {"empty field", ValidLines(0) + DrawLine(0, "1,,3,4,5,6,7"), "history.csv:2: n2 is empty"},
        {"empty bonus", ValidLines(0) + DrawLine(0, "1,2,3,4,5,6, "), "history.csv:2: bonus is empty"},
        {"not a number", ValidLines(0) + DrawLine(0, "1,2,3x,4,5,6,7"), "history.csv:2: \"3x\" is not a number"},
        {"blank inside a number", ValidLines(0) + DrawLine(0, "1,2,3,4 5,6,7,8"),
         "history.csv:2: \"4 5\" is not a number"},
        {"plus sign", ValidLines(0) + DrawLine(0, "+1,2,3,4,5,6,7"), "history.csv:2: \"+1\" is not a number"},
        {"55", ValidLines(10) + DrawLine(10, "1,2,3,4,5,6,55"), "history.csv:12: 55 is not a number from 1 to 54"},
        {"-1", ValidLines(0) + DrawLine(0, "-1,2,3,4,5,6,7"), "history.csv:2: -1 is not a number from 1 to 54"},
        {"leading zeros", ValidLines(0) + DrawLine(0, "1,2,3,4,5,6,0099"),
         "history.csv:2: 0099 is not a number from 1 to 54"},
        {"huge number", ValidLines(0) + DrawLine(0, "1,2,3,4,5,6,99999999999999999999999"),
         "history.csv:2: 99999999999999999999... is not a number from 1 to 54"},
        {"0 beside other numbers", ValidLines(0) + DrawLine(0, "0,2,3,4,5,6,7"),
         "history.csv:2: 0 beside other numbers (a missing draw has seven 0)"},
        {"missing bonus only", ValidLines(0) + DrawLine(0, "1,2,3,4,5,6,0"),
         "history.csv:2: 0 beside other numbers (a missing draw has seven 0)"},
        {"regular number twice", ValidLines(0) + DrawLine(0, "1,2,3,4,5,2,7"), "history.csv:2: 2 appears twice"},
        {"bonus among the regular numbers", ValidLines(0) + DrawLine(0, "1,2,3,4,5,6,3"),
         "history.csv:2: 3 appears twice"},
        {"wrong date", ValidLines(6) + "1987-06-20,1,2,3,4,5,6,7\n",
         "history.csv:8: date 1987-06-20 should be 1987-06-24"},
        {"a draw left out", ValidLines(5) + DrawLine(6), "history.csv:7: date 1987-06-24 should be 1987-06-20"},
        {"date in another form", ValidLines(0) + "June 3 1987,1,2,3,4,5,6,7\n",
         "history.csv:2: date June 3 1987 should be 1987-06-03"},
        {"NUL byte", ValidLines(0) + std::string("1987-06-03,1,2,3,\0,5,6,7\n", 25),
         "history.csv:2: byte 0x00 in column 18 is not plain text"},
        {"carriage return inside a line", ValidLines(0) + "1987-06-03,1\r,2,3,4,5,6,7\n",
         "history.csv:2: byte 0x0D in column 13 is not plain text"},
        {"non-ASCII text", ValidLines(1) + "1987-06-06,1,2,3,4,5,6,7 \xC3\xA9\n",
         "history.csv:3: byte 0xC3 in column 26 is not plain text"},
        {"byte-order mark not at the start", ValidLines(1) + "\xEF\xBB\xBF" + DrawLine(1),
         "history.csv:3: byte 0xEF in column 1 is not plain text"},
        {"10 MB number", ValidLines(0) + "1987-06-03,1,2,3,4,5,6," + tenMegabytes + "\n",
         "history.csv:2: 77777777777777777777... is not a number from 1 to 54"},
        {"10 MB of commas", ValidLines(0) + "1987-06-03" + std::string(10'000'000, ',') + "\n",
         "history.csv:2: too many fields (10000001, expected 8)"},
        {"more than 9362 draws", ValidLines(MaxDrawCount) + "2077-02-17,1,2,3,4,5,6,7\n",
         "history.csv:9364: more than 9362 draws"},
        {"a blank line after the last possible draw", ValidLines(MaxDrawCount) + "\n", "history.csv:9364: empty line"},
    };
    for (const auto& [what, content, error] : cases) {
        SCOPED_TRACE(what);
        // The second argument just names the source in the messages; no file of that name is
        // opened.
        const HistoryReadResult result = ParseHistory(content, "history.csv");
        EXPECT_EQ(result.status, Status::Invalid);
        EXPECT_EQ(result.error, error);
        // One fault discards the whole history, including the valid draws before it, so a caller
        // cannot go on with part of a file.
        EXPECT_TRUE(result.draws.empty());
    }
}

TEST(HistoryFileParseTest, AcceptsLineEndsBlanksByteOrderMarkAndMissingDraws)
{
    // One text with what is let through: a byte-order mark at the very start, blanks and tabs
    // around fields, both kinds of line end, a leading zero, and a last line without its line end.
    // Seven zeros give a blank record, which stands for a missing draw and keeps the later dates
    // in step.
    const std::string content = "\xEF\xBB\xBF"
                                " date , n1,n2,n3,n4,n5,n6,\tbonus\r\n"
                                "1987-06-03,7,23,24,27,28,30,46\r\n"
                                "  1987-06-06 ,\t0, 0,0,0,0,0,0\n"
                                "1987-06-10,43,44,15,52,51,12,28\n"
                                "1987-06-13,01,2,3,4,5,6,54";
    const HistoryReadResult result = ParseHistory(content, "history.csv");
    ASSERT_EQ(result.status, Status::Loaded) << result.error;
    EXPECT_TRUE(result.error.empty());
    // The numbers in the order written.
    const std::vector<DrawRecord> expected
        = {{{7, 23, 24, 27, 28, 30, 46}}, {}, {{43, 44, 15, 52, 51, 12, 28}}, {{1, 2, 3, 4, 5, 6, 54}}};
    EXPECT_EQ(result.draws, expected);
}

TEST(HistoryFileParseTest, TheLargestHistoryIsAccepted)
{
    // 9362 draws are the limit itself; the table above refuses one more.
    const HistoryReadResult result = ParseHistory(ValidLines(MaxDrawCount), "history.csv");
    ASSERT_EQ(result.status, Status::Loaded) << result.error;
    EXPECT_EQ(result.draws.size(), static_cast<std::size_t>(MaxDrawCount));
}

TEST(HistoryFileFormatTest, BuiltInHistoryRoundTrips)
{
    InstallBuiltInHistory();
    BuildTwoYearWindow();
    const std::string text = FormatHistory();
    EXPECT_TRUE(text.starts_with(Header + "1987-06-03,7,23,24,27,28,30,46\n1987-06-06,")) << text.substr(0, 80);
    // Draw 380 is missing. It is written as seven zeros instead of being left out, since the
    // parser expects the date of each draw in turn.
    EXPECT_NE(text.find("\n1991-01-23,0,0,0,0,0,0,0\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n1997-02-19,15,28,38,39,40,48,29\n"));

    const HistoryReadResult result = ParseHistory(text, "history.csv");
    ASSERT_EQ(result.status, Status::Loaded) << result.error;
    // Equal record by record, so the unsorted draws such as 385 keep the order of their numbers
    // through writing and reading.
    EXPECT_EQ(result.draws, std::vector<DrawRecord>(std::begin(BuiltInArchive), std::end(BuiltInArchive)));
}

TEST(HistoryFileFormatTest, ASavedDrawRoundTripsThroughTheStore)
{
    InstallBuiltInHistory();
    BuildTwoYearWindow();
    // The numbers are out of order, so a sort anywhere between the save and the reading would fail
    // the last comparison.
    const DrawRecord next{{54, 1, 20, 33, 2, 41, 9}};
    ASSERT_TRUE(SaveDraw(209, next));
    const HistoryReadResult result = ParseHistory(FormatHistory(), "history.csv");
    ASSERT_EQ(result.status, Status::Loaded) << result.error;
    ASSERT_EQ(result.draws.size(), 1016u);
    EXPECT_EQ(result.draws.back(), next);

    // The draws that were read are installed in turn, which closes the circle: the saved draw is
    // again the newest entry of the window.
    InstallHistory(result.draws);
    BuildTwoYearWindow();
    EXPECT_EQ(DrawCount, 1016);
    EXPECT_EQ(TwoYearWindow[208], next);
}

const std::string DataDirectory = std::string(TEST_DATA_DIR) + "/history";

TEST(HistoryFileReadTest, ReadsAValidFileAsWritten)
{
    const std::string path = DataDirectory + "/crafted_history.csv";
    // Kept to compare at the end: reading must leave the file's bytes as they are.
    const std::string before = ReadFile(path);
    const HistoryReadResult result = ReadHistoryFile(path);
    ASSERT_EQ(result.status, Status::Loaded) << result.error;
    ASSERT_EQ(result.draws.size(), 5u);
    EXPECT_EQ(result.draws[0], (DrawRecord{{7, 23, 24, 27, 28, 30, 46}}));
    EXPECT_TRUE(result.draws[3].IsMissing());
    EXPECT_EQ(result.draws[4], (DrawRecord{{11, 38, 51, 48, 35, 19, 7}}));
    EXPECT_EQ(ReadFile(path), before);
}

TEST(HistoryFileReadTest, FileProblemsAreTold)
{
    // Missing stands for a path where nothing exists, also when its folder does not. Anything that
    // exists but cannot serve is Invalid, as is a path that goes through a regular file as if it
    // were a folder. A problem with the file itself is told without a line number; a fault in its
    // content has one.
    const struct {
        std::string path;
        Status status;
        std::string error;
    } cases[] = {
        {DataDirectory + "/no_such_file.csv", Status::Missing, DataDirectory + "/no_such_file.csv: does not exist"},
        // A name is shown as any text from outside is.
        {DataDirectory + "/no\nsuch\xFF.csv", Status::Missing, DataDirectory + "/no\\nsuch\\xff.csv: does not exist"},
        {DataDirectory + "/no_such_directory/history.csv", Status::Missing,
         DataDirectory + "/no_such_directory/history.csv: does not exist"},
        {DataDirectory, Status::Invalid, DataDirectory + ": is a directory"},
        {"/dev/null", Status::Invalid, "/dev/null: is not a regular file"},
        {DataDirectory + "/crafted_history.csv/history.csv", Status::Invalid,
         DataDirectory + "/crafted_history.csv/history.csv: cannot open: Not a directory"},
        {DataDirectory + "/number_out_of_range.csv", Status::Invalid,
         DataDirectory + "/number_out_of_range.csv:12: 55 is not a number from 1 to 54"},
    };
    for (const auto& [path, status, error] : cases) {
        SCOPED_TRACE(path);
        const HistoryReadResult result = ReadHistoryFile(path);
        EXPECT_EQ(result.status, status);
        EXPECT_EQ(result.error, error);
        EXPECT_TRUE(result.draws.empty());
    }
}

class FileOnDiskTest : public ::testing::Test {
protected:
    std::vector<std::string> Entries() const
    {
        // The listing includes hidden files, which is what makes left-over temporary and lock
        // files visible. Directory iteration has no fixed order, hence the sort.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    TemporaryDirectory temporary;
    // A reference into temporary, so it has to be declared after it: members are initialized in
    // the order of their declaration.
    const fs::path& directory = temporary.Path();
};

TEST_F(FileOnDiskTest, WritesNewOrReplacedFilesWithNothingLeftBeside)
{
    const fs::path target = directory / "history.csv";
    const struct {
        const char* what;
        std::optional<fs::perms> oldMode;  // none: no old file
        fs::perms newMode;
    } cases[] = {
        {"new file", std::nullopt, static_cast<fs::perms>(0644)},
        {"private file", static_cast<fs::perms>(0600), static_cast<fs::perms>(0600)},
        {"group-readable file", static_cast<fs::perms>(0640), static_cast<fs::perms>(0640)},
    };
    for (const auto& [what, oldMode, newMode] : cases) {
        SCOPED_TRACE(what);
        fs::remove(target);
        if (oldMode) {
            // Longer than the new text, so that writing over the old file without cutting it would
            // leave a tail for ReadFile to find.
            std::ofstream(target) << "old text, much longer than the new one\n";
            fs::permissions(target, *oldMode);
        }
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(target, "new text\n", error)) << error;
        EXPECT_EQ(ReadFile(target), "new text\n");
        // The replacement is a new file, so the old one's mode has to be carried over to it: a
        // private 0600 file must not become readable to others by being saved.
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, newMode);
        EXPECT_EQ(Entries(), std::vector<std::string>{"history.csv"});
    }
}

TEST_F(FileOnDiskTest, ASaveRemovesTheTemporaryFilesOfKilledSavesAndNoOtherFile)
{
    // The name decides first: files without this target's temporary prefix stay. Among the rest a
    // lock spares a file at whatever age, since a running or stopped save holds it. An unlocked
    // file goes if it has content or is old; if it is new and empty it stays, because a save may
    // have just created it and not locked it yet.
    const struct {
        const char* name;
        bool old;
        bool empty;
        bool locked;  // as a save under way holds its new file
        bool removed;
    } cases[] = {
        {".history.csv.tallyhex-tmp-Ab12Cd", true, false, false, true},  // left by a killed save
        {".history.csv.tallyhex-tmp-Mn78Op", false, false, false, true},  // left by a save killed just now
        {".history.csv.tallyhex-tmp-Ef34Gh", false, false, true, false},  // a save running now
        {".history.csv.tallyhex-tmp-Qr90St", true, false, true, false},  // a save stopped for long (Ctrl-Z)
        {".history.csv.tallyhex-tmp-Uv12Wx", false, true, false, false},  // a save that has not locked it yet
        {".history.csv.tallyhex-tmp-Yz34Ab", true, true, false, true},  // empty, left long ago
        {".other.csv.tallyhex-tmp-Ij56Kl", true, false, false, false},  // another file's
        {".history.csv.backup", true, false, false, false},  // the user's own
        {".history.csv.2024ab", true, false, false, false},
        {".notes.txt.2024ab", true, false, false, false},
    };
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The target is not there beforehand; the save itself creates it.
    std::vector<std::string> kept = {"history.csv"};
    std::vector<int> locks;
    for (const auto& file : cases) {
        std::ofstream(directory / file.name) << (file.empty ? "" : "part of a save, or the user's\n");
        // Set once the stream of the line before has been closed, as a later write would make the
        // file new again.
        if (file.old)
            fs::last_write_time(directory / file.name, hourAgo);
        if (file.locked) {
            // A flock belongs to the open file, not to the process, so these locks also stand
            // against the save made by this same process. The descriptors stay open until after
            // the check, since closing one would drop its lock. If open fails, flock on -1 fails
            // as well and the ASSERT catches both.
            locks.push_back(open((directory / file.name).c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
        }
        if (!file.removed)
            kept.push_back(file.name);
    }
    std::sort(kept.begin(), kept.end());
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(directory / "history.csv", "new text\n", error)) << error;
    EXPECT_EQ(Entries(), kept);
    for (const int fd : locks)
        close(fd);
}

TEST_F(FileOnDiskTest, ALinkStaysALinkAndTheFileItLeadsToIsReplacedOrCreated)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it leads to
        const char* file;  // the file at the end of the links
        bool fileExists;
    } cases[] = {
        {"absolute link", {{"history.csv", (directory / "data.csv").string()}}, "data.csv", true},
        {"relative link into a folder", {{"history.csv", "folder/data.csv"}}, "folder/data.csv", true},
        {"two links", {{"history.csv", "middle.csv"}, {"middle.csv", "data.csv"}}, "data.csv", true},
        {"dangling link", {{"history.csv", "data.csv"}}, "data.csv", false},
    };
    fs::create_directory(directory / "folder");
    for (const auto& [what, links, file, fileExists] : cases) {
        SCOPED_TRACE(what);
        // fs::remove takes away a link itself and not what it leads to, so both the links and the
        // files have to be listed to give the next case a clean start.
        for (const char* name : {"history.csv", "middle.csv", "data.csv", "folder/data.csv"})
            fs::remove(directory / name);
        // A relative target is resolved from the folder of the link, not from the working
        // directory.
        for (const auto& [name, target] : links)
            fs::create_symlink(target, directory / name);
        if (fileExists) {
            std::ofstream(directory / file) << "old text\n";
            fs::permissions(directory / file, static_cast<fs::perms>(0640));
        }
        std::string error;
        ASSERT_TRUE(WriteFileAtomically((directory / "history.csv").string(), "new text\n", error)) << error;
        for (const auto& [name, target] : links) {
            // Renaming the new file over the path as given would put a plain file in place of the
            // link. The links have to stay with their text unchanged, and the new text has to
            // arrive in the file at their end.
            EXPECT_TRUE(fs::is_symlink(directory / name)) << name;
            EXPECT_EQ(fs::read_symlink(directory / name), target) << name;
        }
        EXPECT_EQ(ReadFile(directory / file), "new text\n");
        // An existing file at the end of the links passes on its 0640; behind a dangling link a
        // file is created with 0644.
        EXPECT_EQ(fs::status(directory / file).permissions() & fs::perms::all,
                  static_cast<fs::perms>(fileExists ? 0640 : 0644));
    }
}

TEST_F(FileOnDiskTest, AMissingDirectoryFails)
{
    const fs::path missing = directory / "missing";
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(missing / "history.csv", "text", error));
    // The temporary file is created in the target's own folder, so a folder that does not exist
    // already fails at that step. The save does not create the folder, as the empty listing shows.
    EXPECT_EQ(error, "cannot create a temporary file in " + missing.string() + ": No such file or directory");
    EXPECT_TRUE(Entries().empty());
}

TEST_F(FileOnDiskTest, ATargetThatCannotBeReplacedStaysAsItWas)
{
    const fs::path target = directory / "history.csv";
    const struct {
        const char* what;
        // Run after the clean-up in the loop, not while the table is built, as the cases take
        // turns at the same path.
        std::function<void()> make;
        std::string error;
    } cases[] = {
        {"a directory",
         [&] {
             fs::create_directory(target);
             std::ofstream(target / "inside") << "kept\n";
         },
         "cannot replace " + target.string() + ": it is a directory"},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(target.c_str(), 0644), 0); },
         "cannot replace " + target.string() + ": it is not a regular file"},
        // Root could write it, but no user meant it to change.
        {"a file without write permission",
         [&] {
             std::ofstream(target) << "kept\n";
             fs::permissions(target, static_cast<fs::perms>(0444));
         },
         "cannot replace " + target.string() + ": it has no write permission"},
        {"a loop of links",
         [&] {
             // history.csv leads to other.csv and that back to history.csv, so following them has
             // no end.
             fs::create_symlink("other.csv", target);
             fs::create_symlink("history.csv", directory / "other.csv");
         },
         "cannot follow " + target.string() + ": Too many levels of symbolic links"},
    };
    for (const auto& [what, make, expected] : cases) {
        SCOPED_TRACE(what);
        // remove_all, because the directory case leaves a file inside its directory.
        fs::remove_all(target);
        fs::remove(directory / "other.csv");
        make();
        // Taken once the case is set up, so that it holds what the case itself put there, such as
        // other.csv in the loop of links.
        const std::vector<std::string> before = Entries();
        // symlink_status looks at the entry itself; status would try to follow the loop of links
        // and fail.
        const fs::file_type type = fs::symlink_status(target).type();
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(target, "text", error));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(Entries(), before);  // no temporary file left
        EXPECT_EQ(fs::symlink_status(target).type(), type);
        // The other two have no content to compare: opening a pipe to read waits for a writer, and
        // a loop of links cannot be opened.
        if (type == fs::file_type::regular || type == fs::file_type::directory) {
            EXPECT_EQ(ReadFile(type == fs::file_type::directory ? target / "inside" : target), "kept\n");
        }
    }
}

TEST_F(FileOnDiskTest, AnUnreadableFileIsInvalid)
{
    // Root may read a file whatever its mode, so the refusal shows only without root's rights.
    // Problem() is checked first, or a failed switch would look like a fault in the reading.
    const UnprivilegedUser user(directory);
    ASSERT_EQ(user.Problem(), "");
    const fs::path path = directory / "history.csv";
    std::ofstream(path) << ValidLines(1);
    fs::permissions(path, fs::perms::none);
    const HistoryReadResult result = ReadHistoryFile(path);
    EXPECT_EQ(result.status, Status::Invalid);
    EXPECT_EQ(result.error, path.string() + ": cannot open: Permission denied");
}

TEST_F(FileOnDiskTest, AReadOnlyDirectoryFailsAndLeavesTheTargetUntouched)
{
    const UnprivilegedUser user(directory);
    ASSERT_EQ(user.Problem(), "");
    const fs::path target = directory / "history.csv";
    std::ofstream(target) << "old\n";
    // Creating or renaming a file needs write permission on its folder, not on the file. The
    // target itself stays writable here, so the test also shows that the save does not fall back
    // to writing into it directly.
    fs::permissions(directory, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new\n", error));
    EXPECT_EQ(error, "cannot create a temporary file in " + directory.string() + ": Permission denied");
    EXPECT_EQ(ReadFile(target), "old\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"history.csv"});
}

// A file shared through its group: the user who saves may write it, but cannot give the new file
// its owner, so the save would take the file from its owner.
TEST_F(FileOnDiskTest, ASaveThatCannotKeepTheOwnerIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's file";
    const fs::path target = directory / "history.csv";
    WriteFile(target, "kept\n");
    // getpwnam returns null where the system has no such user.
    const passwd* nobody = getpwnam("nobody");
    ASSERT_TRUE(nobody);
    // Root keeps the file and the group of nobody gets it. With group write on the file and a
    // folder open to all users, the owner is what is left to stop the save.
    ASSERT_EQ(chown(target.c_str(), 0, nobody->pw_gid), 0);
    fs::permissions(target, static_cast<fs::perms>(0664));
    fs::permissions(directory, static_cast<fs::perms>(0777));
    // Made last, since changing the owner and group above needs root.
    const UnprivilegedUser user;
    ASSERT_EQ(user.Problem(), "");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new\n", error));
    // A process without root's rights may not give a file to another user, so passing the new file
    // to its old owner fails. The save then stops before the target is replaced.
    EXPECT_EQ(error, "cannot keep the owner of " + target.string() + ": Operation not permitted");
    EXPECT_EQ(ReadFile(target), "kept\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"history.csv"});
}

// Another program holds the lock for the time of the case's command (flock(1)); the save waits,
// saying so at once, and gives up after its patience, or goes on once the lock is let go.
TEST_F(FileOnDiskTest, ASaveBehindAHeldLockSaysSoWaitsAWhileAndGivesUp)
{
    const fs::path target = directory / "history.csv";
    // The lock is a hidden file of its own beside the target. The target is replaced by another
    // file on a save, so a lock on it would stay with the old one.
    const std::string lock = (directory / ".history.csv.tallyhex-lock").string();
    const std::string waiting = "tallyhex: waiting for " + lock + " held by another program\n";
    const std::vector<DrawRecord> draws(DrawArchive, DrawArchive + DrawCount);
    // The times are far apart so that a slow machine does not change the outcome: 5 seconds of
    // holding against 0.3 of patience, then 0.3 of holding against 20 seconds of patience.
    const struct {
        const char* what;
        const char* holdFor;  // seconds; nullptr: the lock path is a named pipe
        std::chrono::milliseconds patience;
        std::string error;  // empty: saved
    } cases[] = {
        {"held beyond the patience", "5", std::chrono::milliseconds(300),
         "cannot lock " + lock + ": another program still holds it"},
        {"let go within it", "0.3", std::chrono::seconds(20), ""},
        {"a named pipe", nullptr, std::chrono::seconds(20), "cannot lock " + lock + ": it is not a regular file"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        fs::remove(lock);
        WriteFile(target, "old\n");
        HistoryFile file{target, false, {}, {}};
        // The read is made for the identity alone: "old\n" is no valid history. It comes after the
        // write, so that it describes the file the save will find.
        file.identity = ReadHistoryFile(target).identity;
        file.lockPatience = test.patience;
        // Declared outside the if, so that the process holding the lock lives until the end of the
        // round and not just of that block.
        std::unique_ptr<ChildProcess> holder;
        if (test.holdFor) {
            holder = HoldLock(lock, test.holdFor);
            ASSERT_TRUE(holder) << "needs flock (util-linux)";
        } else {
            ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0);
        }
        testing::internal::CaptureStderr();
        std::string error;
        // The save runs in this process and blocks while it waits. Standard error is captured
        // around it, as the notice of waiting goes there and not into error.
        const bool saved = SaveHistoryKept(file, draws, error);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(saved, test.error.empty());
        EXPECT_EQ(error, test.error);
        // The notice is expected whenever another program holds the lock, also if the save
        // succeeds in the end. A pipe at the lock's path is refused without waiting, so nothing is
        // said.
        EXPECT_EQ(said, test.holdFor ? waiting : "");
        EXPECT_EQ(ReadFile(target), saved ? FormatHistory(draws) : "old\n");
        // The lock file stays after a successful save as well as after a failed one; no temporary
        // file does.
        EXPECT_EQ(Entries(), (std::vector<std::string>{".history.csv.tallyhex-lock", "history.csv"}));
    }
}

}  // namespace
