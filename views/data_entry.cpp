#include "views/data_entry.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_history.h"
#include "history/history_file.h"
#include "views/number_candidate.h"

#include <algorithm>
#include <string>
#include <utility>

const ResponseTable TDataEntryWindow::EntryTable{
    {
        OnButton<TDataEntryWindow>(id_SaveNewData, &TDataEntryWindow::SaveNewData),
        OnMessage<TDataEntryWindow>(MessageKind::RightButtonDown, &TDataEntryWindow::RightButtonDown),
        OnMessage<TDataEntryWindow>(MessageKind::LeftButtonDown, &TDataEntryWindow::LeftButtonDown),
        OnMessage<TDataEntryWindow>(MessageKind::Close, &TDataEntryWindow::LeaveAskedKeepingTheEntry),
        OnMessage<TDataEntryWindow>(MessageKind::Escape, &TDataEntryWindow::LeaveAskedKeepingTheEntry),
        OnKeys<TDataEntryWindow>(&TDataEntryWindow::KeyDown),
        OnCommand<TDataEntryWindow>(cm_EntryClick, &TDataEntryWindow::EntryClick),
    },
    &TAnalyzerWindow::SharedTable};

namespace {

// The frame of the highlight in the grid cell of a number: column (n - 1) div 7, row (n - 1) mod 7.
void DrawHighlight(DeviceContext& dc, int number, Colour colour)
{
    const int c = (number - 1) / 7;
    const int r = (number - 1) % 7;
    TAnalyzerWindow::FrameBox(dc, {41 * c + 27, 39 * r + 146, 41 * c + 53, 39 * r + 172}, 4, colour);
}

// The number of the grid cell under the last press, or 0 for none (the two empty cells of the
// last column, or outside the grid).
int PressedNumber()
{
    const int col = (ClickX - 18) / 41;
    const int row = (ClickY - 140) / 39;
    if (col < 0 || col > 7 || row < 0 || row > 6 || 7 * col + row >= 54)
        return 0;
    return 7 * col + row + 1;
}

// The slot 1..6 that holds the number as a regular number, or 0.
int RegularSlotOf(int number)
{
    for (int k = 1; k <= 6; ++k)
        if (EntryNumbers[k] == number)
            return k;
    return 0;
}

DrawRecord EnteredDraw()
{
    DrawRecord draw;
    for (int k = 1; k <= 7; ++k)
        draw[k] = EntryNumbers[k];
    return draw;
}

// Whether the entry holds other numbers than the stored draw: other regular numbers, in
// whatever order, or another bonus.
bool EntryDiffersFromStoredDraw() { return !SameNumbers(EnteredDraw(), TwoYearWindow[EntrySlot]); }

// Applies the last press to the entry; a highlight that a press takes away is drawn over in
// light grey. Returns what the press changed, in a phrase, or nothing.
std::string ApplyPress(DeviceContext& dc)
{
    const int number = PressedNumber();
    const auto picked = [] { return std::to_string(6 - std::count(&EntryNumbers[1], &EntryNumbers[1] + 6, 0)); };
    std::string news;

    if (ClickButton == 1) {
        // A regular number cannot be the bonus too; the old bonus needs no deselecting.
        if (number != 0 && RegularSlotOf(number) == 0) {
            if (EntryNumbers[7] != 0)
                DrawHighlight(dc, EntryNumbers[7], LightGrey);
            EntryNumbers[7] = std::uint8_t(number);
            DrawHighlight(dc, number, Magenta);
            news = "bonus number " + std::to_string(number);
        }
        ClickX = -1;
        ClickY = -1;
    } else if (number != 0) {
        if (number != EntryNumbers[7]) {
            if (const int slot = RegularSlotOf(number); slot != 0) {
                DrawHighlight(dc, number, LightGrey);
                EntryNumbers[slot] = 0;
                news = "dropped " + std::to_string(number) + ", " + picked() + " of 6";
            } else if (const int freeSlot = RegularSlotOf(0); freeSlot != 0) {
                EntryNumbers[freeSlot] = std::uint8_t(number);
                DrawHighlight(dc, number, Red);
                news = "picked " + std::to_string(number) + ", " + picked() + " of 6";
                if (RegularSlotOf(0) == 0 && EntryNumbers[7] != 0)
                    news += ", the entry can be saved";
            } else {
                news = std::to_string(number) + " not picked: 6 of 6 are picked, drop one first";
            }
        }
        // Empty slots gather at the front, the numbers after them in ascending order.
        for (int i = 1; i <= 5; ++i)
            for (int j = i + 1; j <= 6; ++j)
                if (EntryNumbers[i] > EntryNumbers[j])
                    std::swap(EntryNumbers[i], EntryNumbers[j]);
    }
    return news;
}

// EntryInvalid tells whether a slot of the entry is empty.
void CheckEntry()
{
    EntryInvalid = 0;
    for (int k = 1; k <= 7; ++k)
        if (EntryNumbers[k] == 0)
            EntryInvalid = 1;
}

// The entry's numbers, their highlights and whether it can be saved.
void DrawEntry(DeviceContext& dc)
{
    dc.SetTextColour(Blue);
    for (int k = 1; k <= 6; ++k)
        dc.TextOut(41 * k + 6, 77, NumberCell(EntryNumbers[k]));
    dc.SetTextColour(Yellow);
    dc.TextOut(293, 77, NumberCell(EntryNumbers[7]));

    for (int k = 1; k <= 7; ++k)
        if (EntryNumbers[k] != 0)
            DrawHighlight(dc, EntryNumbers[k], k == 7 ? Magenta : Red);

    if (EntryInvalid == 0) {
        dc.SetTextColour(Blue);
        dc.TextOut(62, 114, "    Data is VALID and CAN be Saved   ");
    } else {
        dc.SetTextColour(Red);
        dc.TextOut(65, 114, "Data is INVALID and CAN'T be Saved");
    }
}

// The entry in words: its date, its numbers, whether it can be saved, and the candidate.
std::vector<std::string> EntryLines()
{
    std::string regular;
    for (int k = 1; k <= 6; ++k)
        if (EntryNumbers[k] != 0)
            regular.append(" ").append(std::to_string(EntryNumbers[k]));
    std::vector<std::string> lines{
        "Enter New Data for: " + DateText, "regular numbers:" + (regular.empty() ? std::string(" none") : regular),
        "bonus number: " + (EntryNumbers[7] != 0 ? std::to_string(EntryNumbers[7]) : std::string("none")),
        EntryInvalid == 0 ? "the entry can be saved" : "the entry cannot be saved"};
    SayCandidate(lines);
    return lines;
}

}  // namespace

TDataEntryWindow::TDataEntryWindow(Window* parent, std::string caption) : TAnalyzerWindow(parent, std::move(caption))
{
    ViewState = 13;
    SetMenu(LoadMenu("menu_3"));
    AddButton(id_SaveNewData, "Save New Data and Exit", 353, 67, 279, 80);
    AddButton(id_ExitSubView, "Exit without Saving", 353, 356, 279, 80);
    SetKeyboardSteps("The arrow keys show a candidate number in the grid and move it, Up and Down by one number, "
                     "Left and Right by a column of seven. Space, Return or Enter picks it as a regular number, or "
                     "drops it when it is picked; Shift+Space or the context-menu key makes it the bonus number. "
                     "Page Up and Page Down read the entry line by line. Save New Data and Exit saves the draw once "
                     "six numbers and the bonus are picked. "
                     + CommonKeys());
    ClickX = 0;
    ClickY = 0;
    KeyCandidate = 0;
    for (int k = 1; k <= 7; ++k)
        EntryNumbers[k] = TwoYearWindow[EntrySlot][k];
    CheckEntry();
}

void TDataEntryWindow::Paint(DeviceContext& dc)
{
    dc.SetBackgroundColour(LightGrey);
    FrameBox(dc, {1, 1, 636, 438}, 3, Red);
    FillBox(dc, {355, 158, 630, 246}, 5, Red);
    FillBox(dc, {355, 257, 630, 345}, 5, Magenta);

    dc.SetTextColour(Navy);
    dc.TextOut(373, 174, "Use  Left Mouse Button  to  Select  or");
    dc.TextOut(373, 194, "Deselect  Numbers.    Unwanted  Old");
    dc.TextOut(373, 214, "Numbers Should be First Deselected.");
    dc.TextOut(373, 273, "Use  Right  Mouse  Button  to  Select");
    dc.TextOut(373, 293, "New  Bonus  Number.    Deselecting");
    dc.TextOut(373, 313, "Old Bonus Number is  Unnecessary.");
    dc.TextOut(41, 7, "Enter New Data for:");
    dc.SetTextColour(Yellow);
    dc.TextOut(80, 33, DateText);

    for (int k = 1; k <= 6; ++k)
        FillBox(dc, {41 * k, 67, 41 * k + 38, 103}, 3, Red);
    FillBox(dc, {287, 67, 325, 103}, 3, Magenta);

    dc.SetTextColour(Navy);
    for (int c = 0; c <= 7; ++c)
        for (int r = 0; r <= 6; ++r) {
            const int number = 7 * c + r + 1;
            if (number > 54)
                continue;
            FrameBox(dc, {41 * c + 21, 39 * r + 141, 41 * c + 58, 39 * r + 176}, 3,
                     number == KeyCandidate ? Yellow : Navy);
            dc.TextOut(41 * c + 32, 39 * r + 151, NumberField(number, 2));
        }

    auto entry = GetDC();
    entry.SetBackgroundColour(LightGrey);
    DrawEntry(entry);
    Say(EntryLines);
}

void TDataEntryWindow::EntryClick()
{
    auto dc = GetDC();
    dc.SetBackgroundColour(LightGrey);
    const std::string news = ApplyPress(dc);
    CheckEntry();
    DrawEntry(dc);
    if (!news.empty())
        Announce(news);
    Say(EntryLines);
}

void TDataEntryWindow::LeftButtonDown(const Message& message) { Press(message, 0); }
void TDataEntryWindow::RightButtonDown(const Message& message) { Press(message, 1); }

void TDataEntryWindow::Press(const Message& message, std::int16_t button)
{
    ClickX = std::int16_t(message.position.x);
    ClickY = std::int16_t(message.position.y);
    ClickButton = button;
    if (22 < ClickX && ClickX < 344 && 142 < ClickY && ClickY < 411)
        SendInternalCommand(cm_EntryClick);
}

// The candidate moves by rows and columns of the grid; a pick presses in its cell.
void TDataEntryWindow::KeyDown(const Message& message)
{
    const CandidateKey effect = ApplyCandidateKey(message, 1, 7);
    if (effect == CandidateKey::Moved) {
        InvalidateAnalysisArea();
        return;
    }
    if (effect == CandidateKey::Other)
        return;
    const Point centre{41 * ((KeyCandidate - 1) / 7) + 39, 39 * ((KeyCandidate - 1) % 7) + 158};
    Press({MessageKind::LeftButtonDown, 0, centre}, effect == CandidateKey::RightPick ? 1 : 0);
}

void TDataEntryWindow::LeaveAskedKeepingTheEntry(const Message& message)
{
    if (EntryDiffersFromStoredDraw()
        && !GetApplication().ConfirmDiscard("Enter New Data", "The numbers entered are not saved. Discard them?"))
        return;
    LeaveAsked(message);
}

// The file takes the draw first; when it cannot, the view stays open with the entry as it is,
// so that nothing typed is lost and the user can try again or leave.
void TDataEntryWindow::SaveNewData()
{
    if (EntryInvalid != 0)
        return;
    const DrawRecord draw = EnteredDraw();
    // Tried again for as long as the user asks: a lock that another program holds, a full disk
    // may be gone by then.
    for (std::string error; !SaveDrawKept(KeptHistoryFile, EntrySlot, draw, error); error.clear()) {
        if (!GetApplication().OfferRetry("Enter New Data", "The draw is not saved: " + error)) {
            SaveFailed = true;
            return;
        }
    }
    // Told by the date view, which comes back to the front.
    Parent()->Announce("saved " + DateText);
    // The date view stays on the saved draw; a new one is the last draw, in slot 208, now.
    EntryCount = DrawCount;
    EntrySlot = std::int16_t(SelectedDraw - EntryCount + 209);
    ExitSubView();
}
