#pragma once

#include "framework/analyzer_window.h"

// Entering the numbers of the next draw, or correcting one of the last 208, with the mouse:
// the left button picks or drops a regular number, the right button picks the bonus number;
// or with the keyboard's candidate, whose cell is framed in yellow.
class TDataEntryWindow : public TAnalyzerWindow {
public:
    TDataEntryWindow(Window* parent, std::string caption);
    void Paint(DeviceContext& dc) override;
    const ResponseTable& Responses() const override { return EntryTable; }

private:
    static const ResponseTable EntryTable;

    void SaveNewData();
    // A close or Escape asks first whether to drop an entry that differs from the stored draw.
    void LeaveAskedKeepingTheEntry(const Message& message);
    void LeftButtonDown(const Message& message);
    void RightButtonDown(const Message& message);
    void KeyDown(const Message& message);
    void Press(const Message& message, std::int16_t button);
    // Applies the last mouse press to the entry and draws the entry, its highlights and whether
    // it can be saved (cm_EntryClick).
    void EntryClick();
};
