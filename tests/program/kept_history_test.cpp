// Where the history is kept between runs: the start-up choice, saves that reach the file and
// come back after a restart, saves that fail, a bad data file kept aside, and the rules of a
// run without a display.

#include "app/start_history.h"
#include "framework/ids.h"
#include "history/history_file.h"
#include "history/user_data_path.h"
#include "support/case_names.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/held_lock.h"
#include "support/program_fixture.h"
#include "support/unprivileged_user.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Plays runs of the program against history files in a temporary folder and checks three things
// after each save: the draws in memory, the view shown and the bytes on disk. StartOn has to come
// first, because it installs the history and the place for saves in KeptHistoryFile; the entry
// helpers then click through a save. Calling StartOn again in the same test plays the next run.
// Tests of refused saves build on the same helpers through a table of causes, and the last test
// runs the real binary with a recorded list of events instead.
class KeptHistoryTest : public ProgramTest {
protected:
    TemporaryDirectory temporary;
    const fs::path directory = temporary.Path();

    // Tests pass either a history file, with an empty dataFile, or nullopt and a dataFile. The
    // ASSERT leaves only this function, so a caller goes on after a failed start and its own
    // checks fail as well.
    void StartOn(const std::optional<std::string>& historyFile, const std::string& dataFile)
    {
        std::string error;
        std::string notice;
        ASSERT_TRUE(InstallStartHistory(historyFile, dataFile, BadDataFile::SetAside, error, notice)) << error;
        startNotice = notice;
        StartWithInstalledHistory();
    }

    // In the Enter or Change view: the data entry for the last draw, 15 taken out and 16 put in.
    void CorrectTheLastDraw()
    {
        Click(id_EnterData);
        Click(id_OpenSubView);
        // Cells are 41 pixels wide and 39 high, seven numbers to a column, with number 1 at (39,
        // 158). So x = 39 + 2 * 41 = 121 is the third column, which starts at 15. A left press on
        // a chosen number drops it, on another one adds it.
        LeftPress(121, 158);  // 15
        LeftPress(121, 197);  // 16
        Click(id_SaveNewData);
    }
    // The next draw: 1..6 and the bonus 8.
    void EnterTheNextDraw()
    {
        Click(id_EnterData);
        Click(id_OneDrawAhead);
        Click(id_OpenSubView);
        for (int row = 0; row < 6; ++row)
            LeftPress(39, 39 * row + 158);
        // A right press sets the bonus. x = 39 + 41 = 80 is the second column, whose first number
        // is 8.
        RightPress(80, 158);  // 8
        Click(id_SaveNewData);
    }

    std::string startNotice;
};

// The last built-in draw with 16 in place of 15; the seventh number is the bonus.
const DrawRecord Corrected = Draw(16, 28, 38, 39, 40, 48, 29);
const DrawRecord Next = Draw(1, 2, 3, 4, 5, 6, 8);

TEST_F(KeptHistoryTest, TheDataFileTakesACorrectionAndANewDrawAndGivesThemBackAtTheNextStart)
{
    const fs::path dataFile = directory / "data" / "tallyhex" / "history.csv";
    StartOn(std::nullopt, dataFile);
    EXPECT_EQ(DrawCount, 1015);
    // Starting alone creates nothing on disk; the folders appear with the first save.
    EXPECT_FALSE(fs::exists(dataFile.parent_path()));

    CorrectTheLastDraw();
    ASSERT_EQ(ViewState, 7);
    // The folder made by the save is open to its owner alone, mode 0700.
    EXPECT_EQ(fs::status(dataFile.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    Click(id_ExitView);
    EnterTheNextDraw();
    ASSERT_EQ(ViewState, 7);
    EXPECT_EQ(DrawCount, 1016);

    // The built-in history has 1015 draws, so a count of 1016 after this second start can only
    // come from the file.
    StartOn(std::nullopt, dataFile);
    EXPECT_TRUE(startNotice.empty());
    EXPECT_EQ(DrawCount, 1016);
    // Index 1014 is the last of the 1015 built-in draws, corrected in place; index 1015 is the
    // draw appended after it.
    EXPECT_EQ(DrawArchive[1014], Corrected);
    EXPECT_EQ(DrawArchive[1015], Next);
    EXPECT_EQ(TwoYearWindow[208], Next);
    EXPECT_EQ(ReadFile(dataFile), FormatHistory());
    // The lock file stays beside the history after a save, but no temporary file may.
    EXPECT_EQ(FileNames(dataFile.parent_path()), (std::set<std::string>{".history.csv.tallyhex-lock", "history.csv"}));
}

TEST_F(KeptHistoryTest, AHistoryFileGivenTakesTheSavesTooAlsoThroughALink)
{
    const struct {
        const char* what;
        const char* link;  // nullptr: none, the file is given
        bool fileExists;
    } cases[] = {
        {"a file", nullptr, true},
        {"a link to the file", "link.csv", true},
        {"a link to a file not there yet", "link.csv", false},
    };
    const std::string builtIn = FormatHistory();
    for (const auto& [what, link, fileExists] : cases) {
        SCOPED_TRACE(what);
        const fs::path file = directory / "mine.csv";
        // The cases share mine.csv, so what the case before saved has to go first, or the last
        // case would find a file.
        fs::remove(file);
        if (fileExists) {
            std::ofstream(file) << builtIn;
            // 0604 is an unusual mode, so finding it again after the save shows that it was
            // carried over and not set anew.
            fs::permissions(file, static_cast<fs::perms>(0604));
        }
        const fs::path given = link ? directory / link : file;
        if (link) {
            // Removes the link itself, not its target, so this also works when the link left by
            // the case before points to nothing.
            fs::remove(given);
            // The relative target is resolved from the folder of the link, which is also the
            // folder of mine.csv.
            fs::create_symlink("mine.csv", given);
        }
        StartOn(given.string(), "");
        EnterTheNextDraw();
        // Read through the target's own path: a save that replaced the link with a plain file
        // would leave mine.csv old or absent.
        const HistoryReadResult read = ReadHistoryFile(file);
        ASSERT_EQ(read.status, HistoryReadResult::Status::Loaded) << read.error;
        EXPECT_EQ(read.draws.size(), 1016u);
        EXPECT_EQ(read.draws.back(), Next);
        EXPECT_EQ(fs::is_symlink(given), link != nullptr);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, static_cast<fs::perms>(fileExists ? 0604 : 0644));
    }
}

// The case of the refusal, by its name.
class FailedSaveTest : public KeptHistoryTest, public testing::WithParamInterface<const char*> {};

// Looks up the row named by the parameter, prepares its folder, starts, lets the row interfere,
// and tries to save. After checking that nothing moved, it removes the cause where that is
// possible and saves the same entry again.
TEST_P(FailedSaveTest, AFailedSaveSaysWhyAndKeepsTheViewTheEntryAndTheHistory)
{
    const std::string builtIn = FormatHistory();
    // Another run's save: the same history with another next draw.
    std::vector<DrawRecord> another(DrawArchive, DrawArchive + DrawCount);
    // Differs from the draw this run enters, so overwriting the file would lose it and the content
    // check would notice.
    another.push_back(Draw(9, 10, 11, 12, 13, 14, 15));
    const std::string anotherSave = FormatHistory(another);
    const auto lock = [](const fs::path& folder) { return (folder / ".history.csv.tallyhex-lock").string(); };
    // Declared outside the table because two functions of the last row share it: one starts the
    // holder after the program's start, the other lets it go.
    std::unique_ptr<ChildProcess> holder;  // of the lock
    const struct {
        const char* name;
        // Makes the folder and history.csv in it before the start, returns the reason of the refusal.
        std::function<std::string(const fs::path& folder)> before;
        // After the start, before the save.
        std::function<void(const fs::path& folder)> meanwhile;
        // Lets the save through, or nullptr when the same entry can never be saved by this run.
        std::function<void(const fs::path& folder)> mend;
        // The text given in the last row repeats that row's name, because the folder under test is
        // named after the row; rename both together.
        std::string saidBefore = "";  // on stderr, before the refusal
    } cases[] = {
        {"a missing folder",
         [](const fs::path& folder) {
             return "cannot create a temporary file in " + folder.string() + ": No such file or directory";
         },
         nullptr, [](const fs::path& folder) { fs::create_directory(folder); }},
        {"a read-only folder",
         [](const fs::path& folder) {
             fs::create_directory(folder);
             // Read and search permission stay, so the folder can still be looked into, but no new
             // file can be made in it.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             return "cannot create a temporary file in " + folder.string() + ": Permission denied";
         },
         nullptr, [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_all); }},
        {"a history file without write permission",
         [&](const fs::path& folder) {
             fs::create_directory(folder);
             std::ofstream(folder / "history.csv") << builtIn;
             // Replacing a file by renaming needs write permission on the folder, not on the file.
             // The system would let this save through, so the refusal has to be the program's own
             // check.
             fs::permissions(folder / "history.csv", fs::perms::owner_read | fs::perms::group_read);
             return "cannot replace " + (folder / "history.csv").string() + ": it has no write permission";
         },
         nullptr,
         [](const fs::path& folder) {
             fs::permissions(folder / "history.csv", fs::perms::owner_write, fs::perm_options::add);
         }},
        {"a history file another program changed",
         [&](const fs::path& folder) {
             fs::create_directory(folder);
             std::ofstream(folder / "history.csv") << builtIn;
             return (folder / "history.csv").string() + " was changed by another program since it was read";
         },
         [&](const fs::path& folder) {
             std::string error;
             ASSERT_TRUE(WriteFileAtomically(folder / "history.csv", anotherSave, error)) << error;
         },
         nullptr},
        {"a history file another program made",
         [&](const fs::path& folder) {
             // No history.csv at the start: a file that appears later counts as a change just as
             // an edited one does.
             fs::create_directory(folder);
             return (folder / "history.csv").string() + " was changed by another program since it was read";
         },
         [&](const fs::path& folder) { std::ofstream(folder / "history.csv") << anotherSave; }, nullptr},
        {"a history file whose lock another program holds",
         [&](const fs::path& folder) {
             fs::create_directory(folder);
             std::ofstream(folder / "history.csv") << builtIn;
             return "cannot lock " + lock(folder) + ": another program still holds it";
         },
         [&](const fs::path& folder) {
             // A short patience makes the save give up while the lock is still held, without a
             // long wait in the test.
             KeptHistoryFile.lockPatience = std::chrono::milliseconds(200);
             holder = HoldLock(lock(folder), "10");
             ASSERT_TRUE(holder) << "needs flock (util-linux)";
         },
         [&](const fs::path&) { holder.reset(); },
         "tallyhex: waiting for " + lock(directory / "a history file whose lock another program holds")
             + " held by another program\n"},
    };
    // One side is made a std::string so that the texts are compared and not two pointers.
    const auto test = std::find_if(std::begin(cases), std::end(cases),
                                   [](const auto& refusal) { return refusal.name == std::string(GetParam()); });
    ASSERT_NE(test, std::end(cases)) << "no case " << GetParam();
    // Permission bits do not stop root, so as root the read-only rows would save instead of being
    // refused.
    const UnprivilegedUser user(directory);
    ASSERT_EQ(user.Problem(), "");
    const fs::path folder = directory / test->name;
    const fs::path file = folder / "history.csv";
    const std::string reason = test->before(folder);
    StartOn(file.string(), "");
    if (test->meanwhile)
        test->meanwhile(folder);
    // Taken after the interference, so in those rows it is the other program's save that must
    // survive.
    const std::string contentBefore = ReadFile(file);
    testing::internal::CaptureStderr();
    EnterTheNextDraw();
    const std::string message = testing::internal::GetCapturedStderr();
    // The whole of stderr is compared, so any further message fails the test too.
    EXPECT_EQ(message, test->saidBefore + "The draw is not saved: " + reason + "\n");
    EXPECT_TRUE(SaveFailed);
    // 13 is the entry view; a save that succeeds goes back to 7.
    EXPECT_EQ(ViewState, 13);
    EXPECT_EQ(Front().Caption(), "Enter New Data");
    // Slots 1 to 6 hold the regular numbers and slot 7 the bonus, so 1 and 8 show that the entry
    // is still there.
    EXPECT_EQ(EntryNumbers[1], 1);
    EXPECT_EQ(EntryNumbers[7], 8);
    EXPECT_EQ(EntryInvalid, 0);
    EXPECT_EQ(DrawCount, 1015);
    EXPECT_EQ(TwoYearWindow[209], DrawRecord{});
    EXPECT_EQ(ReadFile(file), contentBefore);
    // In the missing folder row there is nothing to list, hence the empty set.
    for (const std::string& name : fs::exists(folder) ? FileNames(folder) : std::set<std::string>{})
        EXPECT_EQ(name.find(".tallyhex-tmp-"), std::string::npos) << name << " is left";

    if (!test->mend)
        return;
    // Once the cause is mended, the same entry saves.
    test->mend(folder);
    // Only the save button is clicked: the numbers must still be in the entry from the refused
    // attempt.
    Click(id_SaveNewData);
    EXPECT_EQ(ViewState, 7);
    EXPECT_EQ(DrawCount, 1016);
    EXPECT_EQ(ReadFile(file), FormatHistory());
}

// Each name picks the row of the same name. A row missing from this list is not run, and a name
// without a row fails the lookup.
INSTANTIATE_TEST_SUITE_P(Refusals, FailedSaveTest,
                         testing::Values("a missing folder", "a read-only folder",
                                         "a history file without write permission",
                                         "a history file another program changed",
                                         "a history file another program made",
                                         "a history file whose lock another program holds"),
                         PhraseName);

TEST_F(KeptHistoryTest, ADataFileThatFailsToLoadIsKeptAsideBeforeTheFirstSave)
{
    const fs::path dataFile = directory / "tallyhex" / "history.csv";
    fs::create_directories(dataFile.parent_path());
    std::ofstream(dataFile) << "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,30,55\n";
    StartOn(std::nullopt, dataFile);
    EXPECT_EQ(DrawCount, 1015);
    // Copied, because the first save clears asidePath.
    const std::string aside = KeptHistoryFile.asidePath;
    EXPECT_TRUE(aside.starts_with(dataFile.string() + ".bad-")) << aside;
    EXPECT_EQ(startNotice,
              dataFile.string()
                  + ":2: 55 is not a number from 1 to 54\n\nThe program runs on the "
                    "built-in history. Before the first save, "
                  + dataFile.string() + " is renamed to " + aside + ", so that nothing in it is lost.");
    // The start only chooses the new name; the renaming waits for the first save, so a run that
    // saves nothing leaves the bad file in place.
    EXPECT_FALSE(fs::exists(aside));

    CorrectTheLastDraw();
    ASSERT_EQ(ViewState, 7);
    EXPECT_EQ(ReadFile(aside), "date,n1,n2,n3,n4,n5,n6,bonus\n1987-06-03,7,23,24,27,28,30,55\n");
    EXPECT_EQ(ReadFile(dataFile), FormatHistory());
    EXPECT_EQ(DrawArchive[1014], Corrected);
    EXPECT_TRUE(KeptHistoryFile.asidePath.empty());
    // Later saves only replace the new file.
    Click(id_ExitView);
    EnterTheNextDraw();
    EXPECT_EQ(ReadFile(dataFile), FormatHistory());
    // Had the second save set a file aside again, a fourth name would be here.
    EXPECT_EQ(FileNames(dataFile.parent_path()),
              (std::set<std::string>{".history.csv.tallyhex-lock", "history.csv", fs::path(aside).filename()}));
}

// The path cannot be opened because one of its parents is a plain file. There is no data file to
// rename, so the notice ends without naming one and asidePath stays empty.
TEST_F(KeptHistoryTest, ADataFilePathThroughAPlainFileIsToldWithoutAPromiseToKeepIt)
{
    std::ofstream(directory / "plain") << "not a folder\n";
    const fs::path dataFile = directory / "plain" / "tallyhex" / "history.csv";
    StartOn(std::nullopt, dataFile);
    EXPECT_EQ(DrawCount, 1015);
    EXPECT_EQ(startNotice,
              dataFile.string() + ": cannot open: Not a directory\n\nThe program runs on the built-in history.");
    EXPECT_TRUE(KeptHistoryFile.asidePath.empty());
}

// Unlike a bad data file, a bad file that was asked for gives no fallback to the built-in history,
// even with SetAside. The path stays empty and the file untouched.
TEST_F(KeptHistoryTest, AHistoryFileGivenThatFailsToLoadEndsTheStart)
{
    const fs::path file = directory / "mine.csv";
    std::ofstream(file) << "nonsense\n";
    std::string error;
    std::string notice;
    EXPECT_FALSE(InstallStartHistory(file.string(), "", BadDataFile::SetAside, error, notice));
    EXPECT_EQ(error, file.string() + ":1: the header should be \"date,n1,n2,n3,n4,n5,n6,bonus\"");
    EXPECT_TRUE(KeptHistoryFile.path.empty());
    EXPECT_EQ(ReadFile(file), "nonsense\n");
}

// Only an absolute XDG_DATA_HOME counts; unset, empty and relative values all lead to .local/share
// under HOME.
TEST(UserHistoryFileTest, TheUsersDataDirectory)
{
    const struct {
        const char* dataHome;  // nullptr: unset
        const char* expected;
    } cases[] = {
        {"/srv/data", "/srv/data/tallyhex/history.csv"},
        {nullptr, "/home/someone/.local/share/tallyhex/history.csv"},
        {"", "/home/someone/.local/share/tallyhex/history.csv"},
        {"relative/data", "/home/someone/.local/share/tallyhex/history.csv"},
    };
    const char* savedHome = std::getenv("HOME");
    const char* savedDataHome = std::getenv("XDG_DATA_HOME");
    // Copied before the changes below, since setenv may invalidate the pointers getenv gave.
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    const std::optional<std::string> dataHome
        = savedDataHome ? std::optional<std::string>(savedDataHome) : std::nullopt;
    setenv("HOME", "/home/someone", 1);
    for (const auto& test : cases) {
        if (test.dataHome)
            setenv("XDG_DATA_HOME", test.dataHome, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(UserHistoryFile(), test.expected) << (test.dataHome ? test.dataHome : "unset");
    }
    // A variable that was unset before is unset again, not left empty, so later tests see the
    // environment they started with.
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
    dataHome ? setenv("XDG_DATA_HOME", dataHome->c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

// The program itself, without a display: saves reach FILE only when --history FILE is given.
TEST_F(KeptHistoryTest, ARunWithoutADisplaySavesOnlyIntoTheFileItIsGiven)
{
    const fs::path events = directory / "events";
    // The same steps as EnterTheNextDraw, written as button ids and points: rows 158 to 353 in
    // steps of 39 are 1 to 6, the right press is the bonus 8, and the last button saves.
    std::ofstream(events) << "button 1006\nbutton 1022\nbutton 1020\n"
                             "lbutton 39 158\nlbutton 39 197\nlbutton 39 236\nlbutton 39 275\n"
                             "lbutton 39 314\nlbutton 39 353\nrbutton 80 158\nbutton 1000\n";
    const fs::path home = directory / "home";
    fs::create_directory(home);
    std::string errors;
    const auto run = [&](std::vector<std::string> options) {
        std::vector<std::string> arguments{TALLYHEX_BINARY, "--play", events, "--state", directory / "state.json"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        // Both variables point into the empty home folder, so a save to the user's data file would
        // show up there.
        const RunResult result
            = RunProgram({arguments, {{"HOME", home.string()}, {"XDG_DATA_HOME", (home / "data").string()}}});
        errors = result.errors;
        return result.status;
    };

    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(fs::is_empty(home));
    // Without a file the draw is still taken into the history in memory, although nothing is
    // saved.
    EXPECT_NE(ReadFile(directory / "state.json").find("\"DrawCount\":1016"), std::string::npos);

    const fs::path file = directory / "given" / "history.csv";
    fs::create_directory(file.parent_path());
    EXPECT_EQ(run({"--history", file}), 0);
    EXPECT_EQ(ReadHistoryFile(file).draws.size(), 1016u);

    const fs::path missing = directory / "missing" / "history.csv";
    // Otherwise the state read below could be the one an earlier run wrote.
    fs::remove(directory / "state.json");
    // A refused save gives exit status 3, yet the state is still written, showing the entry view
    // 13.
    EXPECT_EQ(run({"--history", missing}), 3);
    EXPECT_NE(errors.find("The draw is not saved: cannot create a temporary file in " + missing.parent_path().string()
                          + ": No such file or directory\n"),
              std::string::npos);
    EXPECT_NE(ReadFile(directory / "state.json").find("\"ViewState\":13"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(home));
}

}  // namespace
