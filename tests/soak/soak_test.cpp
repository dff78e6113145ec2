// The soak: random input as a user gives it, through the dispatch the windows use, in every
// view, with the program's invariants checked after each event. Seeded, so that a run repeats
// (TALLYHEX_SOAK_SEED and TALLYHEX_SOAK_EVENTS change the seed and the events per history).
// A failure leaves a replay for tallyhex --play in the working directory.

#include "app/headless_run.h"
#include "framework/globals.h"
#include "framework/ids.h"
#include "history/draw_history.h"
#include "history/history_file.h"
#include "support/peak_memory.h"
#include "support/program_fixture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t DefaultSeed = 9;

// The window of each ViewState, by its caption, and the view it is opened from.
struct View {
    const char* caption;
    int opener;
};
constexpr View Views[14] = {
    {"Tallyhex Analyzer", -1},
    {"Frequency Analyzer", 0},
    {"Regression Analyzer", 0},
    {"Conjunction Analyzer", 0},
    {"'OVERDUE' Chart", 0},
    {"Frequency Chart - Select Date", 0},
    {"Patterns", 0},
    {"Enter New or Change Old Data - Select Date", 0},
    {"Archives - Trend Graph Select Date", 0},
    {"Skipping Habit Table", 0},
    {"Random Numbers Generator", 0},
    {"Frequency Chart", 5},
    {"Trend Graph", 8},
    {"Enter New Data", 7},
};

// The items a date view greys while its second-level view is open over it.
struct DateViewMenu {
    int viewState;
    int helpCommand;
    bool goItems;  // Go Back and Go Forward
};
constexpr DateViewMenu DateViewMenus[]
    = {{5, cm_HelpChartDate, true}, {7, cm_HelpEntryDate, false}, {8, cm_HelpArchivesDate, true}};

bool EntryViewOpen() { return ViewState == 7 || ViewState == 13; }
bool DateViewOpen()
{
    return ViewState == 5 || ViewState == 8 || ViewState == 11 || ViewState == 12 || EntryViewOpen();
}

template <class... Parts>
std::string Text(const Parts&... parts)
{
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
}

std::string RecordText(const DrawRecord& record)
{
    std::string text;
    for (int position = 1; position <= 7; ++position)
        text.append(position > 1 ? " " : "").append(std::to_string(record[position]));
    return text;
}

// A draw with its numbers missing, or seven different numbers from 1 to 54.
bool IsValidRecord(const DrawRecord& record)
{
    if (record.IsMissing())
        return true;
    std::set<int> numbers;
    for (int position = 1; position <= 7; ++position)
        if (record[position] >= 1 && record[position] <= 54)
            numbers.insert(record[position]);
    return numbers.size() == 7;
}

// --- The invariants; each check gives what is wrong, or nothing. ---

std::string WindowsFault(const Application& application)
{
    if (ViewState < 0 || ViewState > 13)
        return Text("ViewState is ", ViewState);
    // From the main window to the front one, the window of each view on the way.
    std::vector<int> states;
    for (int state = ViewState; state >= 0; state = Views[state].opener)
        states.insert(states.begin(), state);
    const std::vector<Window*> windows = application.Windows();
    if (windows.size() != states.size())
        return Text("ViewState ", ViewState, " with ", windows.size(), " windows open");
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i]->Caption() != Views[states[i]].caption)
            return Text("window ", i, " is \"", windows[i]->Caption(), "\" where ViewState ", ViewState, " has \"",
                        Views[states[i]].caption, "\"");
    return {};
}

std::string SelectionsFault()
{
    if (TestedNumber < 1 || TestedNumber > 54)
        return Text("TestedNumber is ", TestedNumber);
    if (BonusMode != 6 && BonusMode != 7)
        return Text("BonusMode is ", BonusMode);
    if (TimePeriod < 1 || TimePeriod > 6)
        return Text("TimePeriod is ", TimePeriod);
    const std::set<int> random(RandomSet.begin(), RandomSet.end());
    if (random.size() != 6 || *random.begin() < 1 || *random.rbegin() > 54)
        return Text("RandomSet is ", int(RandomSet[0]), " ", int(RandomSet[1]), " ", int(RandomSet[2]), " ",
                    int(RandomSet[3]), " ", int(RandomSet[4]), " ", int(RandomSet[5]));
    return {};
}

std::string DateSelectionFault()
{
    if (!DateViewOpen())
        return {};
    if (EntryViewOpen()) {
        if (EntrySlot < 1 || EntrySlot > 209)
            return Text("EntrySlot is ", EntrySlot);
        // TwoYearWindow[EntrySlot], which the view shows and edits, is the selected draw.
        if (SelectedDraw != EntryCount - 209 + EntrySlot || SelectedDraw != DrawCount - 209 + EntrySlot)
            return Text("SelectedDraw ", SelectedDraw, " is not the draw of EntrySlot ", EntrySlot, " (EntryCount ",
                        EntryCount, ", DrawCount ", DrawCount, ")");
        if (SelectedDraw < 0 || SelectedDraw > DrawCount)
            return Text("SelectedDraw ", SelectedDraw, " is neither a draw of the history nor the next one");
    } else if (SelectedDraw < 0 || SelectedDraw >= DrawLimit || DrawLimit != DrawCount) {
        return Text("SelectedDraw ", SelectedDraw, " is not a draw of the history (DrawLimit ", DrawLimit,
                    ", DrawCount ", DrawCount, ")");
    }
    return {};
}

std::string EntryFault()
{
    if (ViewState != 13)
        return {};
    std::set<int> chosen;
    bool empty = false;
    for (int slot = 1; slot <= 7; ++slot) {
        const int number = EntryNumbers[slot];
        if (number > 54)
            return Text("entry slot ", slot, " holds ", number);
        if (number == 0)
            empty = true;
        else if (!chosen.insert(number).second)
            return Text("the entry holds ", number, " twice");
    }
    if (EntryInvalid != (empty ? 1 : 0))
        return Text("EntryInvalid is ", EntryInvalid, " for an entry ", empty ? "with" : "without", " empty slots");
    return {};
}

std::string MenusFault(const Application& application)
{
    Menu& mainMenu = *application.MainWindow()->GetMenu();
    for (int command = cm_HelpFrequency - 1; command <= cm_HelpRandom; ++command) {
        const int item = command < cm_HelpFrequency ? cm_About : command;
        if (mainMenu.FindCommand(item)->enabled != (ViewState == 0))
            return Text("main menu item ", item, mainMenu.FindCommand(item)->enabled ? " enabled" : " greyed",
                        " with ViewState ", ViewState);
    }
    // A date view's own items are greyed exactly while its second-level view is open over it.
    const std::vector<Window*> windows = application.Windows();
    for (const DateViewMenu& date : DateViewMenus) {
        if (windows.size() < 2 || windows[1]->Caption() != Views[date.viewState].caption)
            continue;
        const bool covered = ViewState != date.viewState;
        std::vector<int> items{date.helpCommand};
        for (int step = 0; date.goItems && step < 4; ++step) {
            items.push_back(cm_Back100 + step);
            items.push_back(cm_Forward100 + step);
        }
        for (int item : items)
            if (windows[1]->GetMenu()->FindCommand(item)->enabled == covered)
                return Text("item ", item, " of the date view ", date.viewState, covered ? " enabled" : " greyed",
                            " with ViewState ", ViewState);
    }
    return {};
}

std::string HistoryFault()
{
    if (DrawCount < 1 || DrawCount > MaxDrawCount)
        return Text("DrawCount is ", DrawCount);
    if (RingPosition() < 1 || RingPosition() > RingSlots || DrawCount != RingWraps() * RingSlots + RingPosition())
        return Text("ring header ", RingPosition(), ", ", RingWraps(), " with DrawCount ", DrawCount);
    for (int entry = 1; entry <= RingSlots; ++entry) {
        const int index = DrawCount - 209 + entry;
        const DrawRecord expected = index >= 0 ? DrawArchive[index] : DrawRecord{};
        if (TwoYearWindow[entry] != expected)
            return Text("TwoYearWindow[", entry, "] is ", RecordText(TwoYearWindow[entry]), ", not draw ", index, ": ",
                        RecordText(expected));
    }
    if (TwoYearWindow[RingSlots + 1] != DrawRecord{})
        return Text("TwoYearWindow[209] is ", RecordText(TwoYearWindow[RingSlots + 1]));
    for (int index = std::max(0, DrawCount - RingSlots); index < DrawCount; ++index)
        if (TwoYearRing[index % RingSlots + 1] != DrawArchive[index])
            return Text("ring slot ", index % RingSlots + 1, " is ", RecordText(TwoYearRing[index % RingSlots + 1]),
                        ", not draw ", index, ": ", RecordText(DrawArchive[index]));
    return {};
}

std::string ProgramFault(const Application& application)
{
    for (const std::string& fault :
         {WindowsFault(application), SelectionsFault(), DateSelectionFault(), EntryFault(), MenusFault(application)})
        if (!fault.empty())
            return fault;
    return {};
}

// What an event that should change nothing must leave as it was.
struct SharedState {
    std::int16_t viewState, testedNumber, timePeriod, bonusMode, selectedDraw, entrySlot, entryCount, drawCount;
    std::array<std::uint8_t, 6> randomSet;
    std::array<std::uint8_t, 8> entryNumbers;
    std::size_t windows;
    const Dialog* dialog;
    bool operator==(const SharedState&) const = default;
};

SharedState StateOf(const Application& application)
{
    return {ViewState,
            TestedNumber,
            TimePeriod,
            BonusMode,
            SelectedDraw,
            EntrySlot,
            EntryCount,
            DrawCount,
            RandomSet,
            EntryNumbers,
            application.Windows().size(),
            application.OpenDialog()};
}

// --- The events ---

// About once in how many events a button is pressed: one that leads to another window (Exit,
// a date view's second-level view) once in 30, so that every window gets its share of events
// and a second-level view about as many as its date view; the save of a complete entry once in
// 10, and ending the program once in 300. Every other button: 0, as often as the rest.
int RarityOf(int button)
{
    if (button == id_ExitProgram)
        return 300;
    if (button == id_ExitView || button == id_ExitSubView || button == id_OpenSubView)
        return 30;
    if (ViewState == 13 && button == id_SaveNewData)
        return EntryInvalid == 0 ? 10 : 30;
    return 0;
}

// Where a press lands: in the client area three times out of four, else anywhere around the
// window, outside it too; in the data-entry view mostly on its number grid, so that entries
// get complete.
Point PressPosition(std::mt19937& random)
{
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    if (ViewState == 13 && std::bernoulli_distribution(0.85)(random))
        return {between(23, 343), between(143, 410)};
    if (std::bernoulli_distribution(0.75)(random))
        return {between(0, Window::ClientWidth - 1), between(0, Window::ClientHeight - 1)};
    return {between(-200, Window::ClientWidth + 199), between(-200, Window::ClientHeight + 199)};
}

// The next event, as a user might give it to the front window: its buttons, its menu items,
// presses of either mouse button and keys on its surface; an open dialog is mostly closed. Each window gets its
// share of events, as the buttons that lead to another window are rare (RarityOf).
PlayEvent ChooseEvent(Application& application, std::mt19937& random)
{
    if (application.OpenDialog() && std::bernoulli_distribution(0.75)(random))
        return {PlayEvent::Kind::DialogClose, 0, {}, 0};

    Window& front = *application.FrontWindow();
    std::vector<PlayEvent> events;
    std::vector<double> weights;
    std::vector<int> rareButtons;
    for (const ButtonInfo& button : front.Buttons()) {
        if (RarityOf(button.id) != 0) {
            rareButtons.push_back(button.id);
            continue;
        }
        events.push_back({PlayEvent::Kind::Button, button.id, {}, 0});
        weights.push_back(8);
    }
    std::vector<int> commands;
    CollectCommands(front.GetMenu()->Popups(), commands);
    for (int command : commands) {
        events.push_back({PlayEvent::Kind::Menu, command, {}, 0});
        weights.push_back(4.0 / double(commands.size()));
    }
    events.push_back({PlayEvent::Kind::LeftButton, 0, PressPosition(random), 0});
    weights.push_back(4);
    events.push_back({PlayEvent::Kind::RightButton, 0, PressPosition(random), 0});
    weights.push_back(3);
    // The keys of a surface: the four arrows, the three picks and the two right picks.
    const int key = std::uniform_int_distribution<int>(0, 8)(random);
    events.push_back({PlayEvent::Kind::Key, key < 8 ? key : int(Key::Space), {}, 0, key == 8});
    weights.push_back(3);
    events.push_back({PlayEvent::Kind::DialogClose, 0, {}, 0});
    weights.push_back(0.2);
    const double others = std::accumulate(weights.begin(), weights.end(), 0.0);
    for (int button : rareButtons) {
        events.push_back({PlayEvent::Kind::Button, button, {}, 0});
        weights.push_back(others / RarityOf(button));
    }
    return events[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random)];
}

// --- The runs ---

struct SoakHistory {
    const char* testName;
    const char* name;
    int draws;  // 0: the built-in history
    int events;
};

// The history's name in the test log.
void PrintTo(const SoakHistory& history, std::ostream* out) { *out << history.name; }

// A history of the given number of draws with random numbers, every 97th draw from draw 0 on
// missing.
std::vector<DrawRecord> RandomHistory(int draws, std::mt19937& random)
{
    std::vector<DrawRecord> history(draws);
    std::uniform_int_distribution<int> number(1, 54);
    for (int index = 0; index < draws; ++index) {
        if (index % 97 == 0)
            continue;
        std::set<int> chosen;
        for (int position = 1; position <= 7; ++position) {
            int candidate = number(random);
            while (!chosen.insert(candidate).second)
                candidate = number(random);
            history[index][position] = std::uint8_t(candidate);
        }
    }
    return history;
}

int EventsPerHistory(int events)
{
    const char* setting = std::getenv("TALLYHEX_SOAK_EVENTS");
    return setting ? std::atoi(setting) : events;
}

std::uint32_t SoakSeed()
{
    const char* setting = std::getenv("TALLYHEX_SOAK_SEED");
    return setting ? std::uint32_t(std::strtoul(setting, nullptr, 10)) : DefaultSeed;
}

class SoakTest : public ProgramTest, public testing::WithParamInterface<SoakHistory> {
protected:
    // Starts the program on the history as it is and takes the history in: every draw valid,
    // and the archive as it is now the one the following events may change only by saves.
    void StartProgram()
    {
        startSeed_ = *FixedRandomSeed;
        StartWithInstalledHistory();
        ASSERT_TRUE(KeptHistoryFile.path.empty()) << "saves would go to " << KeptHistoryFile.path;
        archive_.assign(DrawArchive, DrawArchive + DrawCount);
        startHistory_ = archive_;
        sinceStart_.clear();
        for (int index = 0; index < DrawCount; ++index)
            ASSERT_TRUE(IsValidRecord(DrawArchive[index]))
                << "draw " << index << ": " << RecordText(DrawArchive[index]);
        ASSERT_EQ(HistoryFault() + ProgramFault(App()), "") << "at the start";
    }

    void TearDown() override
    {
        ProgramTest::TearDown();
        FixedRandomSeed.reset();
    }

    // The save that the event makes in the data-entry view: the draw index and its numbers.
    std::optional<std::pair<int, DrawRecord>> SaveMadeBy(const PlayEvent& event)
    {
        if (ViewState != 13 || App().OpenDialog() || event.kind != PlayEvent::Kind::Button
            || event.id != id_SaveNewData)
            return std::nullopt;
        DrawRecord entry;
        for (int position = 1; position <= 7; ++position)
            entry[position] = EntryNumbers[position];
        if (EntryInvalid != 0) {
            ++invalidSaves_;
            return std::nullopt;
        }
        ++(SelectedDraw == DrawCount ? newDraws_ : changedDraws_);
        return std::make_pair(int(SelectedDraw), entry);
    }

    // The archive as the saves made it.
    std::string ArchiveFault(const std::optional<std::pair<int, DrawRecord>>& save)
    {
        if (save) {
            if (save->first == int(archive_.size()))
                archive_.push_back(save->second);
            else
                archive_.at(save->first) = save->second;
        }
        if (DrawCount != int(archive_.size())
            || std::memcmp(DrawArchive, archive_.data(), archive_.size() * sizeof(DrawRecord)) != 0) {
            for (std::size_t index = 0; index < archive_.size() && index < std::size_t(DrawCount); ++index)
                if (DrawArchive[index] != archive_[index])
                    return Text("draw ", index, " is ", RecordText(DrawArchive[index]), " where the saves made it ",
                                RecordText(archive_[index]));
            return Text("DrawCount is ", DrawCount, " where the saves made it ", archive_.size());
        }
        return {};
    }

    // What an event must do beyond keeping the invariants.
    std::string EventFault(const PlayEvent& event, const SharedState& before, bool greyedItem, bool save)
    {
        const bool dialogWasOpen = before.dialog != nullptr;
        if ((dialogWasOpen && event.kind != PlayEvent::Kind::DialogClose) || greyedItem) {
            if (StateOf(App()) != before)
                return dialogWasOpen ? "an event changed the program while a dialog was open"
                                     : "a greyed menu item did something";
        }
        if (before.viewState == 13 && event.kind == PlayEvent::Kind::Button && event.id == id_SaveNewData
            && !dialogWasOpen) {
            if (save && ViewState != 7)
                return Text("the save of a complete entry left ViewState ", ViewState);
            if (!save && StateOf(App()) != before)
                return "the save of an incomplete entry changed the program";
        }
        return {};
    }

    std::string Recent() const
    {
        std::string lines;
        const std::size_t shown = std::min<std::size_t>(sinceStart_.size(), 12);
        for (std::size_t i = sinceStart_.size() - shown; i < sinceStart_.size(); ++i)
            lines += "  " + EventLine(sinceStart_[i]) + "\n";
        return lines;
    }

    // The history and the events of this program run, for tallyhex --play to repeat it.
    std::string WriteReplay()
    {
        InstallHistory(startHistory_);
        BuildTwoYearWindow();
        std::ofstream("soak-failure.csv", std::ios::binary) << FormatHistory();
        std::ofstream events("soak-failure.events", std::ios::binary);
        for (const PlayEvent& event : sinceStart_)
            events << EventLine(event) << "\n";
        return Text("replay: tallyhex --history soak-failure.csv --seed ", startSeed_,
                    " --play soak-failure.events --state state.json (in ", std::filesystem::current_path().string(),
                    ")");
    }

    std::uint32_t startSeed_ = 0;
    std::vector<DrawRecord> archive_;
    std::vector<DrawRecord> startHistory_;
    std::vector<PlayEvent> sinceStart_;
    long invalidSaves_ = 0, newDraws_ = 0, changedDraws_ = 0;
};

TEST_P(SoakTest, EveryEventKeepsTheInvariants)
{
    const SoakHistory& history = GetParam();
    const std::uint32_t seed = SoakSeed() + std::uint32_t(history.draws);
    std::mt19937 random(seed);
    FixedRandomSeed = seed;
    if (history.draws == 0)
        InstallBuiltInHistory();
    else
        InstallHistory(RandomHistory(history.draws, random));
    StartProgram();
    const int startDraws = DrawCount;

    const int events = EventsPerHistory(history.events);
    // Long enough for the rarer paths (every dialog, a save of a long history) to have been taken
    // once, so that what grows after it is what the events pile up.
    constexpr int WarmUpEvents = 5000;
    long peakAfterWarmUp = PeakResidentKibibytes();
    std::array<long, 14> eventsInView{};
    long starts = 1, dialogs = 0, menuItems = 0, greyedItems = 0, outside = 0;
    for (int applied = 1; applied <= events; ++applied) {
        const PlayEvent event = ChooseEvent(App(), random);
        ++eventsInView[ViewState];
        const MenuItem* item = event.kind == PlayEvent::Kind::Menu ? Front().GetMenu()->FindCommand(event.id) : nullptr;
        const bool greyedItem = item && !item->enabled;
        menuItems += item != nullptr;
        greyedItems += greyedItem;
        const bool pressOutside
            = (event.kind == PlayEvent::Kind::LeftButton || event.kind == PlayEvent::Kind::RightButton)
            && (event.position.x < 0 || event.position.x >= Window::ClientWidth || event.position.y < 0
                || event.position.y >= Window::ClientHeight);
        outside += pressOutside;
        const SharedState before = StateOf(App());
        const auto save = SaveMadeBy(event);
        sinceStart_.push_back(event);

        std::string error;
        ASSERT_TRUE(ApplyEvent(App(), event, error)) << error;
        dialogs += !before.dialog && App().OpenDialog();
        std::string fault = ArchiveFault(save);
        if (fault.empty())
            fault = HistoryFault();
        if (fault.empty() && App().MainWindow())
            fault = ProgramFault(App());
        if (fault.empty() && App().MainWindow())
            fault = EventFault(event, before, greyedItem, save.has_value());
        ASSERT_EQ(fault, "") << "seed " << seed << ", " << history.name << ", event " << applied << " ("
                             << EventLine(event) << ") in ViewState " << before.viewState << ", after:\n"
                             << Recent() << WriteReplay();
        if (!App().MainWindow()) {
            ++starts;
            StartProgram();
        }
        if (applied == WarmUpEvents)
            peakAfterWarmUp = PeakResidentKibibytes();
    }
    const long peakAtEnd = PeakResidentKibibytes();

    std::string views;
    for (int state = 0; state <= 13; ++state)
        if (eventsInView[state] != 0)
            views += Text(" ", state, ":", eventsInView[state]);
    std::printf("soak on the %s: %d events applied; by ViewState%s; %ld program starts, %ld menu items chosen (%ld "
                "greyed), %ld dialogs opened, %ld presses outside the window; saves: %ld new draws, %ld changed draws, "
                "%ld incomplete entries; draws: %d at the start, %d at the end\n",
                history.name, events, views.c_str(), starts, menuItems, greyedItems, dialogs, outside, newDraws_,
                changedDraws_, invalidSaves_, startDraws, int(DrawCount));
    std::printf("soak memory on the %s: peak resident %ld KiB after the first %d events, %ld KiB after all %d "
                "(%+ld KiB)%s\n",
                history.name, peakAfterWarmUp, WarmUpEvents, peakAtEnd, events, peakAtEnd - peakAfterWarmUp,
                PeakMemoryMeasured ? "" : "; not a measure under the sanitizers, which hold freed memory back");
    if (PeakMemoryMeasured && events > WarmUpEvents) {
        EXPECT_LE(peakAtEnd - peakAfterWarmUp, AllowedPeakGrowthKibibytes) << "the peak memory grew";
    }
    for (int state = 0; state <= 13; ++state)
        EXPECT_GE(eventsInView[state], events / 100) << "ViewState " << state << " was hardly reached";
    EXPECT_GT(dialogs, 0);
    EXPECT_GT(outside, 0);
    EXPECT_GT(newDraws_, 0);
    EXPECT_GT(changedDraws_, 0);
    EXPECT_GT(invalidSaves_, 0);
}

INSTANTIATE_TEST_SUITE_P(Histories, SoakTest,
                         testing::Values(SoakHistory{"BuiltIn", "built-in history", 0, 25000},
                                         SoakHistory{"OneDraw", "history of one missing draw", 1, 25000},
                                         SoakHistory{"FullRing", "history of 208 draws", RingSlots, 25000},
                                         SoakHistory{"NearlyFull", "history one draw short of the most",
                                                     MaxDrawCount - 1, 25000}),
                         [](const testing::TestParamInfo<SoakHistory>& info) { return info.param.testName; });

}  // namespace
