#pragma once

#include "framework/analyzer_window.h"

// The current random set in large figures, smallest first, in six staggered coloured boxes.
class TRandomWindow : public TAnalyzerWindow {
public:
    TRandomWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
    const ResponseTable& Responses() const override { return RandomTable; }

private:
    static const ResponseTable RandomTable;

    // Draws a new set, shown smallest first.
    void GenerateRandom();
};
