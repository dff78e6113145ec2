// Tallyhex Analyzer: statistics, charts and a random-set generator for the draw history of a
// 6-of-54 lotto game with a bonus number.

#include "app/analyzer_app.h"
#include "app/command_options.h"
#include "app/headless_run.h"
#include "app/start_history.h"
#include "framework/globals.h"
#include "history/draw_history.h"
#include "history/file_io.h"
#include "history/history_file.h"
#include "history/results_merge.h"
#include "history/user_data_path.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Printed ahead of the list from OptionsHelp. Its closing blank line parts it from the list, as
// the line break that opens UsageTail does at the other end.
constexpr std::string_view UsageHead = R"(Usage: tallyhex [OPTION]... [RESULTS]
Analyses the draw history of a 6-of-54 lotto game with a bonus number. The built-in history is
a generated sample, not the draws of a real game: bring your game's draws in with --import
RESULTS, by opening a results file with the program, or by dropping one on the main window.

)";

// The exit statuses named here are the ones that main and RunImport return, so a change to either
// has to be made in both places.
constexpr std::string_view UsageTail = R"(
With --play, --screenshot or --state the program runs without a display: it starts as usual,
applies the events, lets every pending paint happen, writes the outputs and exits. A dialog
that an event opens stays open until "dialog close"; meanwhile the other events have no effect.

Without --history, the program keeps the history in $XDG_DATA_HOME/tallyhex/history.csv
(~/.local/share/tallyhex/history.csv): it reads the file at start when it exists, and every
saved draw rewrites it; --export-history writes out that history. A run without a display
uses the built-in history instead and keeps saved draws in memory only.

History file: a first line "date,n1,n2,n3,n4,n5,n6,bonus", then one line per draw from the
first draw (1987-06-03) on, without gaps: the draw's date as YYYY-MM-DD (Wednesdays and
Saturdays), its six regular numbers and its bonus number, or seven 0 for a draw whose numbers
are missing.

Results file: its separator (comma, semicolon, tab or blanks) and its date style (1987-06-03,
19870603, 03/06/1987, 6/3/87, Jun 3, 1987, Wed, 03 Jun 1987, 31-Mar-21, ...) are found from the
file; a header line names the columns by their words (DRAW DATE, NUMBER DRAWN 1..6, Ball 1..6,
Num1..Num6, Winning Numbers, BONUS NUMBER, Extra, SEQUENCE NUMBER; others are ignored), else each
line is the date, the six numbers and the bonus number. A file of another game (numbers above
54, no bonus, seven main numbers, other draw days) is refused whole.

Exit status: 0 on success, 1 when an output file cannot be written, 2 for a bad command line,
history file, event file or results file,
3 when a run without a display could not save a draw or an import could not write the history.
)";

// What the arguments ask for, before any file is touched. An optional without a value means that
// the option was not given; empty arguments are refused, so a stored path is never an empty
// string.
struct CommandLine {
    std::optional<std::string> history;
    std::optional<std::string> exportHistory;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> play;
    std::optional<std::string> screenshot;
    std::optional<std::string> state;
    std::optional<std::string> import;
    std::optional<std::string> open;  // RESULTS, given by no option
    bool dryRun = false;
    bool preferImport = false;
    bool highContrast = false;
    bool help = false;
    bool version = false;
};

// Reads the arguments from left to right and checks the combinations after the last one, so the
// order of the options does not matter. The first fault sets error and ends the parse. This goes
// for --help too: a fault anywhere else on the line is reported instead of the help.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error)
{
    CommandLine line;
    std::set<const CommandOption*> given;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // An empty argument and anything with a leading dash go on to the lookup, where a lone "-"
        // ends as an unknown option. A results file whose name starts with a dash can be given as
        // ./-name.
        if (!option.empty() && option[0] != '-') {
            if (line.open) {
                error = "only one RESULTS may be given, not also " + option;
                return std::nullopt;
            }
            line.open = option;
            continue;
        }
        const CommandOption* known = FindCommandOption(option);
        if (!known) {
            error = "unknown option " + option;
            return std::nullopt;
        }
        // A second value would silently win over the first; -h and --help are one option.
        if (!given.insert(known).second) {
            error = option + " is given twice";
            return std::nullopt;
        }
        // The switches come first and go straight on to the next argument; an option that gets
        // past them takes a value.
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        if (option == "--version") {
            line.version = true;
            continue;
        }
        if (option == "--dry-run") {
            line.dryRun = true;
            continue;
        }
        if (option == "--prefer-import") {
            line.preferImport = true;
            continue;
        }
        if (option == "--high-contrast") {
            line.highContrast = true;
            continue;
        }
        // Stays null for --seed alone, whose value is parsed as a number further down. A new
        // option with a value needs its own branch here, or its value would be read as a seed.
        std::optional<std::string>* target = nullptr;
        if (option == "--history")
            target = &line.history;
        else if (option == "--export-history")
            target = &line.exportHistory;
        else if (option == "--play")
            target = &line.play;
        else if (option == "--screenshot")
            target = &line.screenshot;
        else if (option == "--state")
            target = &line.state;
        else if (option == "--import")
            target = &line.import;
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, even with a leading dash. The
        // increment keeps the loop from reading it again as an option.
        const std::string value = argv[++i];
        if (value.empty()) {
            error = option + " needs a value, not an empty argument";
            return std::nullopt;
        }
        if (target) {
            *target = value;
            continue;
        }
        std::uint32_t seed = 0;
        // An unsigned number takes no sign, so -1 and +5 fail, and 4294967296 is out of range for
        // 32 bits. Comparing end with the end of the value also refuses "12x".
        const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), seed);
        if (fault != std::errc() || end != value.data() + value.size()) {
            error = "--seed needs a number from 0 to 4294967295, not " + value;
            return std::nullopt;
        }
        line.seed = seed;
    }
    // Both switches only shape an import. When both are given without one, the message names
    // --dry-run.
    if ((line.dryRun || line.preferImport) && !line.import) {
        error = std::string(line.dryRun ? "--dry-run" : "--prefer-import") + " needs --import";
        return std::nullopt;
    }
    // RunImport returns before main comes to the events and outputs, so these options could have
    // no effect beside it.
    if (line.import && (line.play || line.screenshot || line.state || line.exportHistory)) {
        error = "--import cannot be combined with --play, --screenshot, --state or --export-history";
        return std::nullopt;
    }
    // A run with any of these options puts no window on the screen in which the import dialog for
    // RESULTS could appear.
    if (line.open && (line.import || line.play || line.screenshot || line.state || line.exportHistory)) {
        error = "RESULTS (" + *line.open
            + ") cannot be combined with --import, --play, --screenshot, --state or --export-history";
        return std::nullopt;
    }
    return line;
}

// A file named on the command line, for the messages about it.
struct NamedFile {
    std::string option;  // "--state", or how the program names a file given by no option
    std::string path;
};

// Whether the file at path is the one at other, through any links; the file and its folder are
// told by their device and inode, as a file that does not exist yet is by its folder and name.
bool SameFile(const std::string& path, const std::string& other)
{
    // Two paths that lead to nothing have no identity to compare, so both have to exist before
    // device and inode count.
    const auto sameNode = [](const std::string& one, const std::string& another) {
        const FileIdentity first = IdentityAt(one);
        const FileIdentity second = IdentityAt(another);
        return first.exists && second.exists && first.device == second.device && first.inode == second.inode;
    };
    // The first test sees through links and different spellings of an existing file. The second
    // covers a file still to be created: the last parts of the paths have to be equal and their
    // folders the same node.
    return sameNode(path, other) || (NameOf(path) == NameOf(other) && sameNode(DirectoryOf(path), DirectoryOf(other)));
}

// An output that is one of the inputs would destroy what the run reads or saves into.
bool OutputsOverwriteNoInput(const CommandLine& line, const std::string& dataFile, std::string& error)
{
    // The history is an input whether it comes from --history or from the user's data file, as
    // saved draws go back there. An empty dataFile means that this run uses none.
    std::vector<NamedFile> inputs;
    if (line.history)
        inputs.push_back({"--history", *line.history});
    else if (!dataFile.empty())
        inputs.push_back({"the history file", dataFile});
    if (line.play)
        inputs.push_back({"--play", *line.play});
    // The pairs point at the optionals in line, so *output is the optional and **output its path.
    for (const auto& [option, output] : {std::pair{"--export-history", &line.exportHistory},
                                         {"--screenshot", &line.screenshot},
                                         {"--state", &line.state}}) {
        if (!*output)
            continue;
        for (const NamedFile& input : inputs)
            if (SameFile(**output, input.path)) {
                error
                    = std::string(option) + " " + **output + " is the same file as " + input.option + " " + input.path;
                return false;
            }
    }
    return true;
}

// Lines for the terminal go out through the C library's streams: the program sets up no iostreams,
// whose start alone touches half a mebibyte of the C++ library.
void Print(std::FILE* stream, const std::string& text) { std::fputs(text.c_str(), stream); }

// Prints the failure itself, so the callers only have to turn the result into an exit status.
bool WriteOutput(const std::string& path, std::string_view content)
{
    std::string error;
    if (WriteFileAtomically(path, content, error))
        return true;
    Print(stderr, "tallyhex: " + error + "\n");
    return false;
}

// Merges a results file into the history in use, with or without a display.
int RunImport(const CommandLine& line)
{
    std::string error;
    std::string notice;
    // Has to come before PrepareImport, which merges into the history installed here. A history
    // that cannot be used ends the import with status 2, before the results file is looked at.
    if (!InstallStartHistory(line.history, UserHistoryFile(), BadDataFile::EndsTheRun, error, notice)) {
        Print(stderr, error + "\n");
        return 2;
    }
    BuildTwoYearWindow();  // sets DrawCount
    const PreparedImport import = PrepareImport(*line.import, line.preferImport);
    // Results that cannot be used end the run here, with nothing written and nothing on standard
    // output.
    if (!import.reading.read) {
        Print(stderr, "tallyhex: " + import.reading.error + "\n");
        return 2;
    }
    // Printed before anything is decided or saved, so a dry run, an import without changes and a
    // failed save all show the same report.
    Print(stdout, import.report.summary + import.report.details);
    // Tested ahead of merge.changed, so a dry run ends with its own line even when the merge would
    // change nothing.
    if (line.dryRun) {
        Print(stdout, "Dry run: nothing is written.\n");
        return 0;
    }
    if (!import.merge.changed) {
        Print(stdout, std::string(NothingToImport) + "\n");
        return 0;
    }
    // Setting error here is what stops the save: the && below then skips ReplaceHistoryKept, and
    // the message reaches both streams at the end.
    if (KeptHistoryFile.path.empty())
        error = "no place to keep the history: give --history FILE (no home directory is known)";
    // A copy from before the save. If the save reports a failure but the identity has changed, the
    // file was replaced all the same: the run then prints "Written", yet still reports the error
    // and returns 3.
    const FileIdentity before = KeptHistoryFile.identity;
    const bool saved = error.empty() && ReplaceHistoryKept(KeptHistoryFile, import.merge.draws, error);
    // Of the failures, only that of the folder's sync comes after the file is replaced.
    if (saved || KeptHistoryFile.identity != before)
        Print(stdout,
              "Written: " + KeptHistoryFile.path + " now holds " + std::to_string(import.merge.draws.size())
                  + " draws.\n");
    else
        Print(stdout, "Nothing was written: " + error + "\n");
    if (saved)
        return 0;
    Print(stderr, "tallyhex: " + error + "\n");
    return 3;
}

// Tries each output asked for, even after another has failed, and returns true when none failed.
// With neither asked for it returns true as well.
bool WriteOutputs(Application& application, const CommandLine& line)
{
    bool written = true;
    if (line.screenshot) {
        std::string png;
        std::string error;
        if (!application.Screenshot(png, error)) {
            Print(stderr, "tallyhex: " + error + "\n");
            written = false;
        } else {
            written = WriteOutput(*line.screenshot, png);
        }
    }
    // WriteOutput stands to the left of &&, so a failed screenshot does not keep the state from
    // being written.
    if (line.state)
        written = WriteOutput(*line.state, StateJson(application)) && written;
    return written;
}

}  // namespace

// The order lets faults end the run early: the command line, the clash of outputs with inputs, the
// history and the event script are all checked before the application object exists. Help,
// version, import and export return on the way, without ever creating it.
int main(int argc, char** argv)
{
    std::string error;
    const std::optional<CommandLine> line = ParseCommandLine(argc, argv, error);
    if (!line) {
        Print(stderr, "tallyhex: " + error + "\nTry 'tallyhex --help'.\n");
        return 2;
    }
    if (line->help) {
        Print(stdout, std::string(UsageHead) + OptionsHelp() + std::string(UsageTail));
        return 0;
    }
    if (line->version) {
        // TALLYHEX_VERSION has to be a macro for a string literal, because it is joined to its
        // neighbours at compile time.
        Print(stdout, "Tallyhex Analyzer " TALLYHEX_VERSION "\n");
        return 0;
    }

    if (line->import)
        return RunImport(*line);

    // Only a run with a display keeps the history in the user's data file, and an export writes
    // out what such a run would show; a run without a display touches no file but those it is given.
    const bool headless = line->play || line->screenshot || line->state;
    // The empty string stands for "no data file" in the calls below.
    const std::string dataFile = headless ? std::string() : UserHistoryFile();
    // Comes before the first write of any kind, that of --export-history included.
    if (!OutputsOverwriteNoInput(*line, dataFile, error)) {
        Print(stderr, "tallyhex: " + error + "\n");
        return 2;
    }
    // A history that cannot be used ends the run before it needs a window or a display.
    std::string notice;
    // An export accepts no substitute for a bad data file and ends with status 2. Other runs ask
    // for it to be set aside, and notice carries what the user is to be told about it.
    const BadDataFile badDataFile = line->exportHistory ? BadDataFile::EndsTheRun : BadDataFile::SetAside;
    if (!InstallStartHistory(line->history, dataFile, badDataFile, error, notice)) {
        Print(stderr, error + "\n");
        return 2;
    }
    if (line->exportHistory) {
        BuildTwoYearWindow();  // sets DrawCount
        // An export ends here, with 0 when the file was written and 1 when it was not.
        return WriteOutput(*line->exportHistory, FormatHistory()) ? 0 : 1;
    }
    // Set before the application is built, so that it is already in place for whatever happens
    // during the start.
    if (line->seed)
        FixedRandomSeed = line->seed;

    std::optional<std::vector<PlayEvent>> events;
    if (line->play) {
        // The whole script is parsed before the application is built, so a faulty line gives
        // status 2 with no event applied.
        events = ReadEvents(*line->play, error);
        if (!events) {
            Print(stderr, error + "\n");
            return 2;
        }
    }

    // The running copy that opens RESULTS has a folder of its own.
    std::error_code ignored;
    // Made absolute against this process's own working folder. The error_code overload reports a
    // fault there instead of throwing. Without RESULTS the string stays empty, and the test below
    // takes that as no file to open.
    const std::string opened = line->open ? std::filesystem::absolute(*line->open, ignored).string() : std::string();
    TAnalyzerApp application(
        argc, argv,
        {.headless = headless,
         .noDisplay = "tallyhex: no display found; --screenshot, --state or --play run without one",
         .speech = line->state.has_value(),
         .highContrast = line->highContrast,
         .openedFile = opened});
    if (!application.Start())
        return 0;  // another copy runs
    if (!headless) {
        // The notice goes to the terminal as well as into a message of the program.
        if (!notice.empty()) {
            Print(stderr, notice + "\n");
            application.ShowMessage("Tallyhex Analyzer", notice);
        }
        // A file to open takes precedence over the note on the built-in history, and a run with
        // --history gets no note at all. Once the note has been shown, that is recorded against
        // dataFile, the same name that SampleNoticeDue is asked about.
        if (!opened.empty()) {
            application.OpenFileSoon(opened);
        } else if (!line->history && SampleNoticeDue(dataFile)) {
            application.ShowNote("The Built-in History", SampleNotice(dataFile));
            RememberSampleNoticeShown(dataFile);
        }
        return application.Run();
    }

    if (events)
        for (const PlayEvent& event : *events) {
            // An earlier event may have closed the main window and so ended the program. The test
            // runs before each event, so a script whose last event closes the window is still in
            // order, while one that goes on after it is not.
            const bool ended = !application.MainWindow();
            // ended is tested first, so ApplyEvent is never called without a main window. A
            // failure reads like "events.txt:7: the front window has no button 12" and returns
            // before any output is written.
            if (ended || !ApplyEvent(application, event, error)) {
                Print(stderr,
                      *line->play + ":" + std::to_string(event.line) + ": "
                          + (ended ? "the program has already ended" : error) + "\n");
                return 2;
            }
        }
    // Written before SaveFailed is looked at, so the outputs exist even when a draw could not be
    // saved. Status 3 then takes precedence over status 1.
    const bool written = WriteOutputs(application, *line);
    if (SaveFailed)
        return 3;
    return written ? 0 : 1;
}
