#pragma once

#include "framework/analyzer_window.h"

// The main window: the emblem on its navy panel, the V-shaped board of buttons that open the
// views, and the About and Help menu.
class TMainWindow : public TAnalyzerWindow {
public:
    TMainWindow();

    void Paint(DeviceContext& dc) override;
    const ResponseTable& Responses() const override { return MainTable; }

private:
    static const ResponseTable MainTable;

    void OpenView(const Message& message);
    // A results file dropped on the board: what importing it does, asked before it is done.
    void ImportResults();
    void ExitProgram();
};
