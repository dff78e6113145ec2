/*
 * Creates the main window unless another copy is already running.
 */
#include "app/analyzer_app.h"

#include "app/main_window.h"

void TAnalyzerApp::InitMainWindow()
{
    if (PreviousInstanceRunning())
        return;
    SetMainWindow(std::make_unique<TMainWindow>());
}
