// Paint and Scale: every window in its default state, painted whole, on the built-in history
// and on the largest one; the views with an internal command also redraw through it alone.
// Response: the five events, each from its arrival to the updated surface.

#include "benchmarks.h"
#include "figures.h"
#include "framework/analyzer_window.h"
#include "framework/globals.h"
#include "framework/ids.h"
#include "headless_program.h"

#include <chrono>
#include <functional>

namespace {

struct WindowCase {
    const char* name;
    std::vector<int> buttons;  // clicked in turn from the main window to open it
    int viewState;
    int redrawCommand;  // its internal command, 0 for none
};

const WindowCase Windows[] = {
    {"Main window", {}, 0, 0},
    {"Frequency Analyzer", {id_FrequencyAnalyses}, 1, 0},
    {"Regression Analyzer", {id_RegressionAnalyses}, 2, 0},
    {"Conjunction Analyzer", {id_ConjunctionAnalyses}, 3, 0},
    {"OVERDUE Chart", {id_OverdueChart}, 4, 0},
    {"Chart date view", {id_FrequencyChart}, 5, cm_ShowSelectedDate},
    {"Frequency Chart", {id_FrequencyChart, id_OpenSubView}, 11, 0},
    {"Patterns", {id_Patterns}, 6, cm_RedrawPatterns},
    {"Entry date view", {id_EnterData}, 7, cm_ShowSelectedDate},
    {"Enter New Data", {id_EnterData, id_OpenSubView}, 13, cm_EntryClick},
    {"Archive date view", {id_Archives}, 8, cm_ShowSelectedDate},
    {"Trend Graph", {id_Archives, id_OpenSubView}, 12, 0},
    {"Skipping Habit Table", {id_SkippingTable}, 9, cm_RedrawSkipping},
    {"Random Numbers Generator", {id_RandomGenerator}, 10, 0},
};

// Whether the buttons open the view in this build.
bool Opens(const std::vector<int>& buttons, int viewState)
{
    HeadlessProgram program(HeadlessProgram::BuiltInDraws);
    return program.Click(buttons) && ViewState == viewState;
}

std::string DrawsText(int draws) { return std::to_string(draws) + " draws"; }

void Register(const std::string& name, Preparation prepare)
{
    RegisterMeasured(name, std::move(prepare))
        ->MinTime(0.03)
        ->Repetitions(20)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMicrosecond);
}

// Registers one measurement on both histories: against the floor on the built-in one, and
// on the largest as its ratio to the built-in one. Given the program with the window open, the
// preparation returns the operation.
void RegisterBothHistories(const std::string& group, const std::string& name, const std::string& floor,
                           const std::vector<int>& buttons,
                           const std::function<Operation(HeadlessProgram&)>& operationOf)
{
    std::string builtIn;
    for (int draws : {HeadlessProgram::BuiltInDraws, HeadlessProgram::LargestDraws}) {
        const std::string full = group + "/" + name + "/" + DrawsText(draws);
        Register(full, [=] {
            auto program = std::make_shared<HeadlessProgram>(draws);
            program->Click(buttons);
            // The operation holds the program for its life.
            return [program, operation = operationOf(*program)] { return operation(); };
        });
        if (draws == HeadlessProgram::BuiltInDraws) {
            builtIn = full;
            AddFigure({group, full, floor, 3, ""});
        } else {
            AddFigure({"Scale", full, builtIn, 1.5, ""});
        }
    }
}

}  // namespace

void RegisterWindowBenchmarks(const std::string& floor)
{
    for (const WindowCase& window : Windows) {
        if (!Opens(window.buttons, window.viewState)) {
            AddNotMeasured(std::string(window.name) + ": not in this build");
            continue;
        }
        RegisterBothHistories("Paint", window.name, floor, window.buttons, [](HeadlessProgram& program) -> Operation {
            return [&program] {
                const auto start = std::chrono::steady_clock::now();
                program.PaintFront();
                return Sample{SecondsSince(start)};
            };
        });
        if (window.redrawCommand == 0)
            continue;
        RegisterBothHistories("Redraw", window.name, floor, window.buttons,
                              [window](HeadlessProgram& program) -> Operation {
                                  return [&app = program.App(), command = window.redrawCommand] {
                                      const auto start = std::chrono::steady_clock::now();
                                      SendInternalCommand(command);
                                      app.ProcessPending();
                                      return Sample{SecondsSince(start)};
                                  };
                              });
    }
}

namespace {

struct ResponseCase {
    const char* name;
    int draws;
    std::vector<int> buttons;  // to open the view
    int viewState;
    // The event as the user gives it; false when the view lacks its button or menu item.
    std::function<bool(Application&)> event;
    // Run untimed before each event, to give the event something to do; may be empty.
    std::function<bool(Application&)> prepare;
};

const ResponseCase Responses[] = {
    {"Number UP in the Regression Analyzer",
     HeadlessProgram::BuiltInDraws,
     {id_RegressionAnalyses},
     2,
     [](Application& app) { return app.ClickButton(id_NumberUp); },
     {}},
    {"Click on the row of 13 in Patterns",
     HeadlessProgram::BuiltInDraws,
     {id_Patterns},
     6,
     [](Application& app) {
         app.PressMouse(MessageKind::LeftButtonDown, {300, 100});
         return true;
     },
     {}},
    {"8 Draws Ahead in the Chart date view",
     HeadlessProgram::BuiltInDraws,
     {id_FrequencyChart},
     5,
     [](Application& app) { return app.ClickButton(id_EightDrawsAhead); },
     [](Application& app) { return app.ClickButton(id_EightDrawsBack); }},
    // Alternately deselects and selects again the number 1 of the last draw's entry.
    {"Click on a number in the Enter New Data grid",
     HeadlessProgram::BuiltInDraws,
     {id_EnterData, id_OpenSubView},
     13,
     [](Application& app) {
         app.PressMouse(MessageKind::LeftButtonDown, {30, 150});
         return true;
     },
     {}},
    {"Since June 3, 1987 in the Skipping Habit Table",
     HeadlessProgram::LargestDraws,
     {id_SkippingTable},
     9,
     [](Application& app) { return app.ChooseMenuItem(cm_SinceFirstDraw); },
     {}},
};

}  // namespace

void RegisterResponseBenchmarks(const std::string& floor)
{
    for (const ResponseCase& response : Responses) {
        const std::string name = "Response/" + std::string(response.name) + "/" + DrawsText(response.draws);
        if (!Opens(response.buttons, response.viewState)) {
            AddNotMeasured(name + ": the view is not in this build");
            continue;
        }
        Register(name, [response] {
            auto program = std::make_shared<HeadlessProgram>(response.draws);
            program->Click(response.buttons);
            return [program, response]() -> Sample {
                Application& app = program->App();
                if (response.prepare) {
                    response.prepare(app);
                    app.ProcessPending();
                }
                const auto start = std::chrono::steady_clock::now();
                const bool delivered = response.event(app);
                app.ProcessPending();
                return {SecondsSince(start), 0, !delivered};
            };
        });
        AddFigure({"Response", name, floor, 10, ""});
    }
}
