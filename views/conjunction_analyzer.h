#pragma once

#include "framework/analyzer_window.h"

// How many times each number was drawn together with the tested number in the chosen time
// period. A left-button press over a number's label or bar makes it the tested number, and so
// does a pick of the keyboard's candidate.
class TConjunctionWindow : public TAnalyzerWindow {
public:
    TConjunctionWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
    const ResponseTable& Responses() const override { return ConjunctionTable; }

private:
    static const ResponseTable ConjunctionTable;

    void LeftButtonDown(const Message& message);
    void KeyDown(const Message& message);
};
