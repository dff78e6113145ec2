/*
 * Builds the start window, a board of buttons around an emblem, and answers its button presses and
 * dropped files. The response table leads each press or drop to a handler, and all the handlers do
 * nothing unless ViewState is 0. Opening a view builds the window for the pressed button and hands
 * it to the application. A dropped results file is first read and merged, then shown for
 * confirmation, and only after that replaces the kept history.
 */
#include "app/main_window.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/random_set.h"
#include "history/draw_history.h"
#include "history/history_file.h"
#include "history/results_merge.h"
#include "views/conjunction_analyzer.h"
#include "views/date_selection.h"
#include "views/frequency_analyzer.h"
#include "views/overdue_chart.h"
#include "views/patterns.h"
#include "views/random_generator.h"
#include "views/regression_analyzer.h"
#include "views/skipping_habit_table.h"

#include <memory>

const ResponseTable TMainWindow::MainTable{
    {
        OnButtons<TMainWindow>(id_FrequencyAnalyses, id_RandomGenerator, &TMainWindow::OpenView),
        OnButton<TMainWindow>(id_ExitProgram, &TMainWindow::ExitProgram),
        OnMessage<TMainWindow>(MessageKind::DropFiles, &TMainWindow::ImportResults),
    },
    &TAnalyzerWindow::SharedTable};

// The two columns lean towards each other by 20 pixels a row, so the bottom row meets at x 319 (90
// + 229). The exit button fills the gap of the top two rows: the second left button ends at 259
// (30 + 229), the second right one starts at 379 (259 + 120). It must end at y 330, where the
// third left button already reaches to 279.
TMainWindow::TMainWindow() : TAnalyzerWindow(nullptr, "Tallyhex Analyzer")
{
    AddButton(id_FrequencyAnalyses, "Frequency Analyses", 10, 260, 229, 35);
    AddButton(id_RegressionAnalyses, "Regression Analyses", 30, 295, 229, 35);
    AddButton(id_ConjunctionAnalyses, "Conjunction Analyses", 50, 330, 229, 35);
    AddButton(id_OverdueChart, "'OVERDUE' Chart", 70, 365, 229, 35);
    AddButton(id_FrequencyChart, "Frequency Chart", 90, 400, 229, 35);
    AddButton(id_Patterns, "Patterns", 399, 260, 229, 35);
    AddButton(id_SkippingTable, "Skipping Habit Table", 379, 295, 229, 35);
    AddButton(id_Archives, "Archives and Trend Analyses", 359, 330, 229, 35);
    AddButton(id_EnterData, "Enter New or Change Old Data", 339, 365, 229, 35);
    AddButton(id_RandomGenerator, "Random Generator", 319, 400, 229, 35);
    AddButton(id_ExitProgram, "Exit Program", 259, 260, 120, 70);
    SetMenu(LoadMenu("menum"));
    ViewState = 0;
    BuildTwoYearWindow();
    GenerateRandomSet();
    TestedNumber = 1;
    BonusMode = 7;
}

void TMainWindow::Paint(DeviceContext& dc)
{
    {
        // The inner block ends the saver's life before the emblem is drawn, so the brush and pen
        // serve the panel alone.
        DrawingStateSaver saved(dc);
        dc.SelectBrush({PanelNavy});
        dc.SelectPen({PenStyle::Solid, 1, PanelNavy});
        dc.RoundRect(170, 30, 470, 227, 30, 30);
    }
    BlitBitmap(dc, {242, 37}, LogoBitmap);
}

void TMainWindow::OpenView(const Message& message)
{
    if (ViewState != 0)
        return;
    std::unique_ptr<Window> view;
    switch (message.id) {
    case id_FrequencyAnalyses:
        view = std::make_unique<TFrequencyWindow>(this, "Frequency Analyzer");
        break;
    case id_RegressionAnalyses:
        view = std::make_unique<TRegressionWindow>(this, "Regression Analyzer");
        break;
    case id_ConjunctionAnalyses:
        view = std::make_unique<TConjunctionWindow>(this, "Conjunction Analyzer");
        break;
    case id_OverdueChart:
        view = std::make_unique<TOverdueWindow>(this, "'OVERDUE' Chart");
        break;
    case id_Patterns:
        view = std::make_unique<TPatternsWindow>(this, "Patterns");
        break;
    case id_SkippingTable:
        view = std::make_unique<TSkippingWindow>(this, "Skipping Habit Table");
        break;
    case id_RandomGenerator:
        view = std::make_unique<TRandomWindow>(this, "Random Numbers Generator");
        break;
    case id_FrequencyChart:
        view = std::make_unique<TChartDateWindow>(this, "Frequency Chart - Select Date");
        break;
    case id_EnterData:
        view = std::make_unique<TEntryDateWindow>(this, "Enter New or Change Old Data - Select Date");
        break;
    case id_Archives:
        view = std::make_unique<TArchiveDateWindow>(this, "Archives - Trend Graph Select Date");
        break;
    // An id without a view leaves before the menu is disabled, so the board stays usable.
    default:
        return;
    }
    DisableMainMenu();
    // Ownership of the new view passes to the application; this window is only given to it as its
    // parent.
    GetApplication().MakeWindow(std::move(view));
}

void TMainWindow::ExitProgram()
{
    if (ViewState == 0)
        CloseWindow();
}

void TMainWindow::ImportResults()
{
    if (ViewState != 0)
        return;
    constexpr const char* Caption = "Import Results";
    Application& application = GetApplication();
    const std::string results = application.DroppedFile();
    const PreparedImport import = PrepareImport(results, false);
    // A file that cannot be read ends here, with the kept history untouched.
    if (!import.reading.read) {
        application.ShowMessage(Caption, "Nothing is imported: " + import.reading.error);
        return;
    }
    const std::string outcome = !import.merge.changed ? std::string(NothingToImport)
        : KeptHistoryFile.path.empty()                ? "Import takes the draws into the history of this run."
                                                      : "Import writes the history to " + KeptHistoryFile.path + ".";
    // The question is asked even when the merge changes nothing, so that the user sees the report;
    // either answer then ends the import.
    if (!application.Confirm(Caption, results + "\n\n" + import.report.summary + "\n" + outcome, import.report.details,
                             "Import")
        || !import.merge.changed)
        return;
    // Each pass tries the whole replacement again and starts with an empty error. Declining the
    // retry sets SaveFailed and drops the merged draws.
    for (std::string error; !ReplaceHistoryKept(KeptHistoryFile, import.merge.draws, error); error.clear()) {
        if (!application.OfferRetry(Caption, "Nothing is imported: " + error)) {
            SaveFailed = true;
            return;
        }
    }
}
