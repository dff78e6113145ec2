// Start-up and sessions: each iteration starts a program, through measure_run, as a child
// process and waits for it to end: the wall time from its fork to its end, and its peak resident
// memory as the kernel reports it to wait4. Set against two bare Qt programs that write a PNG
// as tallyhex does: an empty window, and a window like tallyhex's main window.

#include "benchmarks.h"
#include "figures.h"
#include "framework/ids.h"
#include "headless_program.h"
#include "history/draw_calendar.h"
#include "history/draw_history.h"
#include "history/history_file.h"
#include "support/child_process.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One run of the command through measure_run.
Sample RunChild(const std::vector<std::string>& command)
{
    std::vector<std::string> arguments{MEASURE_RUN_BINARY};
    arguments.insert(arguments.end(), command.begin(), command.end());
    const RunResult result = RunProgram({arguments});
    std::istringstream report(result.output);
    Sample run;
    long peakKibibytes = 0;
    const bool reported = bool(report >> run.seconds >> peakKibibytes);
    run.peakMebibytes = double(peakKibibytes) / 1024.0;
    run.failed = !reported || result.status != 0;
    return run;
}

// A run of a program as a child: its command, the events it plays first and the history it
// reads, if any.
struct ChildSession {
    std::string binary{};
    std::vector<std::string> options{};  // OUT.png follows them
    std::string events{};  // empty: none
    // Not empty: written to a file that the run imports with --dry-run, in place of OUT.png.
    std::string results{};
    int draws = HeadlessProgram::BuiltInDraws;  // more: a history file of that many
    int iterations = 4;
    int repetitions = 10;
};

void RegisterChildRun(const std::string& name, const ChildSession& session)
{
    RegisterMeasured(
        name,
        [session]() -> Operation {
            // The files live as long as the operation.
            auto directory = std::make_shared<TemporaryDirectory>();
            std::vector<std::string> command{session.binary};
            if (!session.events.empty()) {
                const std::filesystem::path events = *directory / "events";
                std::ofstream(events) << session.events;
                command.insert(command.end(), {"--play", events.string()});
            }
            if (session.draws != HeadlessProgram::BuiltInDraws) {
                const std::filesystem::path history = *directory / "history.csv";
                std::ofstream(history) << FormatHistory(RepeatedBuiltInDraws(session.draws));
                command.insert(command.end(), {"--history", history.string()});
            }
            command.insert(command.end(), session.options.begin(), session.options.end());
            if (session.results.empty()) {
                command.push_back((*directory / "out.png").string());
            } else {
                const std::filesystem::path results = *directory / "results.csv";
                std::ofstream(results) << session.results;
                command.insert(
                    command.end(),
                    {"--history", (*directory / "history.csv").string(), "--dry-run", "--import", results.string()});
            }
            return [directory, command] { return RunChild(command); };
        },
        0)
        ->Iterations(session.iterations)
        ->Repetitions(session.repetitions)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

std::string Button(int id) { return "button " + std::to_string(id) + "\n"; }

// Each view of the board opened and left by its Exit button, again and again.
std::string ViewCycles(int cycles)
{
    std::string events;
    for (int cycle = 0; cycle < cycles; ++cycle)
        events += Button(id_FrequencyAnalyses + cycle % 10) + Button(id_ExitView);
    return events;
}

// The two views that read the whole archive: the Skipping Habit Table since the first draw,
// then the Frequency Chart of every draw (the date view opens at the last draw).
std::string WholeArchiveViews()
{
    return Button(id_SkippingTable) + "menu " + std::to_string(cm_SinceFirstDraw) + "\n" + Button(id_ExitView)
        + Button(id_FrequencyChart) + Button(id_OpenSubView);
}

// The largest results file accepted: 100000 lines of a lottery's download, each draw of the
// calendar in turn with its sequence number (the extra draws of a date after the first round).
std::string LargestResultsFile()
{
    constexpr int Lines = 100'000 - 1;
    std::string text = "PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,"
                       "NUMBER DRAWN 4,NUMBER DRAWN 5,NUMBER DRAWN 6,BONUS NUMBER\n";
    for (int line = 0; line < Lines; ++line) {
        const int drawIndex = line % MaxDrawCount;
        text += "649," + std::to_string(drawIndex + 1) + "," + std::to_string(line / MaxDrawCount) + ","
            + Calendar::IsoDate(drawIndex);
        for (int position = 0; position < 7; ++position)
            text += "," + std::to_string((drawIndex * 7 + position * 11 + line) % 54 + 1);
        text += "\n";
    }
    return text;
}

}  // namespace

void RegisterImportBenchmarks()
{
    const std::string name = "Import/tallyhex --import 100000 lines --dry-run";
    RegisterChildRun(name,
                     {.binary = TALLYHEX_BINARY, .results = LargestResultsFile(), .iterations = 2, .repetitions = 3});
    AddFigure({"Import", name, "", 0, "", 0.5});
    AddFigure({"Import", name, "", 0, PeakCounter, 150});
}

void RegisterStartupBenchmarks()
{
    const std::string bare = "Start-up/bare_window OUT.png";
    const std::string board = "Start-up/board_window OUT.png";
    const std::string program = "Start-up/tallyhex --screenshot OUT.png";
    const std::string& peak = PeakCounter;
    RegisterChildRun(bare, {.binary = BARE_WINDOW_BINARY});
    RegisterChildRun(board, {.binary = BOARD_WINDOW_BINARY});
    RegisterChildRun(program, {.binary = TALLYHEX_BINARY, .options = {"--screenshot"}});
    AddFigure({"Start-up", program, board, 1.0, ""});
    AddFigure({"Start-up", program, board, 1.08, peak});
    AddFigure({"Start-up", program, bare, 0, ""});
    AddFigure({"Start-up", program, bare, 0, peak});
    AddFigure({"Start-up", board, bare, 0, ""});
    AddFigure({"Start-up", board, bare, 0, peak});

    const int draws = HeadlessProgram::LargestDraws;
    const std::string onDraws = " on " + std::to_string(draws) + " draws";
    const std::string archive = "Session/Skipping since the first draw, Frequency Chart" + onDraws;
    RegisterChildRun(
        archive,
        {.binary = TALLYHEX_BINARY, .options = {"--screenshot"}, .events = WholeArchiveViews(), .draws = draws});
    AddFigure({"Session", archive, bare, 1.4, ""});
    constexpr int Openings = 300;
    const std::string openings = "Session/" + std::to_string(Openings) + " views opened and left" + onDraws;
    RegisterChildRun(
        openings,
        {.binary = TALLYHEX_BINARY, .options = {"--screenshot"}, .events = ViewCycles(Openings), .draws = draws});
    AddFigure({"Session", openings, bare, 6, ""});
    AddFigure({"Session", openings, bare, 1.25, peak});

    // Its memory only: what a long session of views opened and left holds beyond the start.
    constexpr int Cycles = 2500;
    const std::string session
        = "Long session/tallyhex --play " + std::to_string(2 * Cycles) + " events --screenshot OUT.png";
    RegisterChildRun(session,
                     {.binary = TALLYHEX_BINARY,
                      .options = {"--screenshot"},
                      .events = ViewCycles(Cycles),
                      .iterations = 1,
                      .repetitions = 3});
    AddFigure({"Memory", session, program, 1.1, peak});
}
