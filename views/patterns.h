#pragma once

#include "framework/analyzer_window.h"

// The last two years of draws as a grid: one column per draw, oldest at the left, one row per
// number, a mark wherever the number was drawn. The indicated number's marks are yellow; a
// press on a row indicates that row's number, and so does a pick of the keyboard's candidate,
// whose marks are blue.
class TPatternsWindow : public TAnalyzerWindow {
public:
    TPatternsWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
    const ResponseTable& Responses() const override { return PatternsTable; }

private:
    static const ResponseTable PatternsTable;

    void LeftButtonDown(const Message& message);
    void KeyDown(const Message& message);
    // Draws the bonus text, the indicated number and every mark (cm_RedrawPatterns).
    void RedrawPatterns();
};
