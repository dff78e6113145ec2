#include "views/date_selection.h"

#include "framework/globals.h"
#include "framework/ids.h"
#include "framework/speech.h"
#include "framework/text.h"
#include "history/draw_calendar.h"
#include "history/draw_history.h"
#include "views/data_entry.h"
#include "views/frequency_chart.h"
#include "views/trend_graph.h"

#include <algorithm>
#include <memory>

namespace {

// The buttons of a date view in the order they are made; the Enter or Change view has no
// "First Entered Draw" and a "Last Entered Draw" of double width in its place.
void AddDateButtons(Window& view, const char* openCaption, bool entryView)
{
    view.AddButton(id_OpenSubView, openCaption, 318, 310, 310, 60);
    view.AddButton(id_ExitView, "Exit", 318, 370, 310, 60);
    view.AddButton(id_OneDrawBack, "1 Draw Back", 10, 310, 150, 40);
    view.AddButton(id_EightDrawsBack, "8 Draws Back", 10, 350, 150, 40);
    if (!entryView)
        view.AddButton(id_FirstDraw, "First Entered Draw", 10, 390, 150, 40);
    view.AddButton(id_OneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40);
    view.AddButton(id_EightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40);
    if (entryView)
        view.AddButton(id_LastDraw, "Last Entered Draw", 10, 390, 300, 40);
    else
        view.AddButton(id_LastDraw, "Last Entered Draw", 160, 390, 150, 40);
}

// The Enter or Change view reaches back to slot 1, or to the slot of draw 0 when the history
// has fewer than 208 draws, and ahead to slot 209, the next draw, unless the history is full:
// the calendar dates no draw after the last one it holds.
int FirstEntrySlot() { return std::max(1, 209 - EntryCount); }
int LastEntrySlot() { return EntryCount < MaxDrawCount ? 209 : 208; }

const int GoSteps[4] = {100, 200, 500, 1000};

// The prompt of the open date view, also while its second-level view is open, and where it stands.
struct Prompt {
    int x;
    const char* text;
};
Prompt CalendarPrompt()
{
    if (ViewState == 5 || ViewState == 11)
        return {330, "Select End-Date for the Chart using Calendar"};
    if (ViewState == 7 || ViewState == 13)
        return {350, "Please use Calendar to Select the Date"};
    return {324, "Select Start-Date for the Graph using Calendar"};
}

// The keys of a date view, after the buttons and the menus it has.
void SetDateKeys(Window& view)
{
    std::string moves;
    std::string opening;
    for (const ButtonInfo& button : view.Buttons())
        if (button.id == id_OpenSubView)
            opening = button.caption;
        else if (button.id != id_ExitView)
            moves.append(moves.empty() ? "" : ", ").append(button.caption);
    const bool goMenus = !view.GetMenu()->PopupOf(cm_Back100).empty();
    view.SetKeyboardSteps("Up and Down read the selected draw and the calendar line by line. " + moves
                          + (goMenus ? " and the Go Back and Go Forward menus" : "") + " move the selection; " + opening
                          + " opens it. " + CommonKeys());
}

// The selected draw and the month around it, in words: the date with the numbers drawn, the
// prompt, then the calendar week by week.
std::vector<std::string> CalendarLines(const Calendar::DrawDay& date, const DrawRecord& draw)
{
    std::string numbers;
    for (int k = 1; k <= 6; ++k)
        numbers.append(" ").append(std::to_string(draw[k]));
    const bool entered = !draw.IsMissing();
    std::vector<std::string> lines{"selected: " + DateText + "; "
                                       + (entered ? "numbers" + numbers + ", bonus " + std::to_string(draw[7])
                                                  : std::string("no numbers entered")),
                                   CalendarPrompt().text,
                                   "calendar: " + std::string(Calendar::MonthNames[date.month]) + " "
                                       + std::to_string(date.year)};
    const Calendar::MonthShape month = Calendar::MonthLayout(date.year, date.month);
    for (int w = 1; w <= 6; ++w) {
        std::vector<int> columns;
        for (int c = 1; c <= 7; ++c)
            if (Calendar::CellText(month, w, c) != "  ")
                columns.push_back(c);
        if (columns.empty())
            continue;
        const auto day
            = [&](int c) { return std::string(Calendar::WeekdayNames[c - 1]) + " " + Calendar::CellText(month, w, c); };
        lines.push_back("week " + std::to_string(w) + ": " + day(columns.front())
                        + (columns.size() > 1 ? " to " + day(columns.back()) : ""));
    }
    return lines;
}

// The selected draw, with the texts of its date that the second-level views show.
void SelectDraw(int draw)
{
    SelectedDraw = std::int16_t(draw);
    DateText = Calendar::DateText(SelectedDraw);
    ChartEndText = Calendar::ChartEndText(SelectedDraw);
}

}  // namespace

const ResponseTable TDateSelectionWindow::DateSelectionTable{
    {
        OnCommand<TDateSelectionWindow>(cm_ShowSelectedDate, &TDateSelectionWindow::ShowSelectedDate),
        OnButton<TDateSelectionWindow>(id_OpenSubView, &TDateSelectionWindow::OpenSubView),
        OnButton<TDateSelectionWindow>(id_OneDrawBack, &TDateSelectionWindow::OneDrawBack),
        OnButton<TDateSelectionWindow>(id_OneDrawAhead, &TDateSelectionWindow::OneDrawAhead),
        OnButton<TDateSelectionWindow>(id_EightDrawsBack, &TDateSelectionWindow::EightDrawsBack),
        OnButton<TDateSelectionWindow>(id_EightDrawsAhead, &TDateSelectionWindow::EightDrawsAhead),
        OnButton<TDateSelectionWindow>(id_FirstDraw, &TDateSelectionWindow::FirstDraw),
        OnButton<TDateSelectionWindow>(id_LastDraw, &TDateSelectionWindow::LastDraw),
        OnCommands<TDateSelectionWindow>(cm_Back100, cm_Back1000, &TDateSelectionWindow::GoBack),
        OnCommands<TDateSelectionWindow>(cm_Forward100, cm_Forward1000, &TDateSelectionWindow::GoForward),
    },
    &TAnalyzerWindow::SharedTable};

TChartDateWindow::TChartDateWindow(Window* parent, std::string caption)
    : TDateSelectionWindow(parent, std::move(caption))
{
    ViewState = 5;
    AddDateButtons(*this, "View Chart", false);
    SetMenu(LoadMenu("menu5"));
    SetDateKeys(*this);
    DrawLimit = DrawCount;
    SelectDraw(DrawCount - 1);
}

TEntryDateWindow::TEntryDateWindow(Window* parent, std::string caption)
    : TDateSelectionWindow(parent, std::move(caption))
{
    ViewState = 7;
    AddDateButtons(*this, "Enter/Change Data", true);
    SetMenu(LoadMenu("menu7"));
    SetDateKeys(*this);
    EntrySlot = 208;
    EntryCount = DrawCount;
    SelectDraw(DrawCount - 1);
}

TArchiveDateWindow::TArchiveDateWindow(Window* parent, std::string caption)
    : TDateSelectionWindow(parent, std::move(caption))
{
    ViewState = 8;
    AddDateButtons(*this, "View Graph", false);
    SetMenu(LoadMenu("menu8"));
    SetDateKeys(*this);
    DrawLimit = DrawCount;
    SelectDraw(0);
}

void TDateSelectionWindow::Paint(DeviceContext& dc)
{
    dc.SetBackgroundColour(LightGrey);
    FrameBox(dc, {1, 1, 636, 438}, 3, Red);
    FrameBox(dc, {5, 5, 313, 434}, 3, Magenta);
    FrameBox(dc, {313, 5, 632, 434}, 3, Magenta);

    // The prompt also when the view repaints under its second-level view.
    dc.SetTextColour(Navy);
    dc.TextOut(335, 60, "Tallyhex Numbers Drawn on:");
    const Prompt prompt = CalendarPrompt();
    dc.TextOut(prompt.x, 276, prompt.text);

    // The calendar grid: a heading band, a weekday band and six week rows of seven days; and the
    // boxes of the six regular numbers and the bonus number.
    for (int i = -1; i <= 7; ++i) {
        if (i == 0 || i == 7)
            DrawLine(dc, {40 * i + 20, 14}, {40 * i + 20, 301}, {PenStyle::Solid, 2, Blue});
        else if (i >= 1)
            DrawLine(dc, {40 * i + 20, 50}, {40 * i + 20, 300}, {PenStyle::Solid, 2, Blue});
        if (i >= 1 && i <= 6)
            FrameBox(dc, {40 * i + 290, 158, 40 * i + 325, 194}, 3, Magenta);
        else if (i == 7)
            FrameBox(dc, {580, 158, 615, 194}, 3, Blue);
        DrawLine(dc, {21, 36 * i + 50}, {300, 36 * i + 50}, {PenStyle::Solid, 2, Blue});
    }

    dc.SetTextColour(Yellow);
    for (int i = 0; i <= 6; ++i)
        dc.TextOut(40 * i + 27, 60, std::string(Calendar::WeekdayNames[i], 3));

    ShowSelectedDate();
}

// Every text and frame covers what an earlier date left at its place.
void TDateSelectionWindow::ShowSelectedDate()
{
    auto dc = GetDC();
    dc.SetBackgroundColour(LightGrey);

    const Calendar::DrawDay date = Calendar::DrawDate(SelectedDraw);
    dc.SetTextColour(Yellow);
    dc.TextOut(320, 96, Widened(DateText, 50));

    dc.SetTextColour(Black);
    dc.TextOut(82, 24, Widened(std::string(Calendar::MonthNames[date.month]) + "  " + std::to_string(date.year), 30));
    const Calendar::MonthShape month = Calendar::MonthLayout(date.year, date.month);
    const std::string dayText = Calendar::DayText(date.day);
    for (int w = 1; w <= 6; ++w)
        for (int c = 1; c <= 7; ++c) {
            const std::string cell = Calendar::CellText(month, w, c);
            FrameBox(dc, {40 * c - 15, 36 * w + 55, 40 * c + 14, 36 * w + 80}, 3, cell == dayText ? Red : LightGrey);
            dc.TextOut(40 * c - 12, 36 * w + 60, cell == "  " ? "     " : " " + cell + " ");
        }

    const bool entryView = ViewState == 7 || ViewState == 13;
    const DrawRecord& draw = entryView ? TwoYearWindow[EntrySlot] : DrawArchive[SelectedDraw];
    dc.SetTextColour(Blue);
    for (int k = 1; k <= 6; ++k)
        dc.TextOut(40 * k + 296, 168, NumberCell(draw[k]));
    dc.SetTextColour(Yellow);
    dc.TextOut(586, 168, NumberCell(draw[7]));
    Say([&] { return CalendarLines(date, draw); });
}

void TDateSelectionWindow::MoveSelection(int draws)
{
    if (ViewState >= 11)
        return;
    if (ViewState == 7) {
        EntrySlot = std::int16_t(std::clamp(EntrySlot + draws, FirstEntrySlot(), LastEntrySlot()));
        SelectDraw(EntryCount - 209 + EntrySlot);
    } else {
        SelectDraw(std::clamp(SelectedDraw + draws, 0, DrawLimit - 1));
    }
    // Also when nothing moved: the date is drawn again.
    SendInternalCommand(cm_ShowSelectedDate);
}

void TDateSelectionWindow::OneDrawBack() { MoveSelection(-1); }
void TDateSelectionWindow::OneDrawAhead() { MoveSelection(1); }
void TDateSelectionWindow::EightDrawsBack() { MoveSelection(-8); }
void TDateSelectionWindow::EightDrawsAhead() { MoveSelection(8); }
void TDateSelectionWindow::GoBack(const Message& message) { MoveSelection(-GoSteps[message.id - cm_Back100]); }
void TDateSelectionWindow::GoForward(const Message& message) { MoveSelection(GoSteps[message.id - cm_Forward100]); }

// Back to draw 0, or as far back as the Enter or Change view reaches.
void TDateSelectionWindow::FirstDraw() { MoveSelection(-SelectedDraw); }

// The last entered draw: slot 208 in the Enter or Change view.
void TDateSelectionWindow::LastDraw()
{
    MoveSelection(ViewState == 7 ? 208 - EntrySlot : DrawLimit - 1 - SelectedDraw);
}

void TDateSelectionWindow::OpenSubView()
{
    if (ViewState >= 11)
        return;
    Menu* menu = GetMenu();
    const auto grayGoMenus = [menu] {
        for (int step = 0; step < 4; ++step) {
            menu->Gray(cm_Back100 + step);
            menu->Gray(cm_Forward100 + step);
        }
    };
    std::unique_ptr<Window> view;
    switch (ViewState) {
    case 5:
        menu->Gray(cm_HelpChartDate);
        grayGoMenus();
        view = std::make_unique<TFrequencyChartWindow>(this, "Frequency Chart");
        break;
    case 7:
        menu->Gray(cm_HelpEntryDate);
        view = std::make_unique<TDataEntryWindow>(this, "Enter New Data");
        break;
    case 8:
        menu->Gray(cm_HelpArchivesDate);
        grayGoMenus();
        view = std::make_unique<TTrendGraphWindow>(this, "Trend Graph");
        break;
    default:
        return;
    }
    GetApplication().MakeWindow(std::move(view));
}
