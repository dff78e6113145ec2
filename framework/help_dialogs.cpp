/*
 * Opens the help dialog that belongs to a menu command by looking the command up in a fixed table.
 */
#include "framework/analyzer_window.h"

#include "framework/ids.h"

#include <memory>

namespace {

struct HelpDialog {
    int command;
    const char* resourceName;
};

// The dialog each command opens, under the name it is loaded by.
constexpr HelpDialog HelpDialogs[] = {
    {cm_About, "About"},
    {cm_HelpFrequency, "DIALOG_1"},
    {cm_HelpRegression, "DIALOG_2"},
    {cm_HelpConjunction, "DIALOG_3"},
    {cm_HelpOverdue, "DIALOG_4"},
    {cm_HelpChart, "DIALOG_5"},
    {cm_HelpChartDate, "DIALOG_5a"},
    {cm_HelpChartView, "DIALOG_5b"},
    {cm_HelpPatterns, "DIALOG_6"},
    {cm_HelpEntry, "DIALOG_7"},
    {cm_HelpEntryDate, "DIALOG_7a"},
    {cm_HelpEntryView, "DIALOG_7b"},
    {cm_HelpArchives, "DIALOG_8"},
    {cm_HelpArchivesDate, "DIALOG_8a"},
    {cm_HelpTrendGraph, "DIALOG_8b"},
    {cm_HelpSkipping, "DIALOG_9"},
    {cm_HelpRandom, "DIALOG_0"},
};

}  // namespace

void TAnalyzerWindow::OpenHelpDialog(const Message& message)
{
    // A command without a row opens nothing. The search goes on after a match, so each command
    // must stand in one row only: a second row would open another dialog once the first is closed.
    for (const HelpDialog& help : HelpDialogs)
        if (help.command == message.id)
            GetApplication().ExecDialog(std::make_unique<Dialog>(this, help.resourceName));
}
