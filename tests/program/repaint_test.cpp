// A paint only reads the shared state and draws: whatever changes the state happens in the handler
// of the event, so a paint after it, and a second paint of the whole window, change nothing that
// the program holds, and the second paint draws the very picture of the first.

#include "framework/ids.h"
#include "support/case_names.h"
#include "support/program_fixture.h"

#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// Every global that a view reads or writes.
auto SharedState()
{
    return std::make_tuple(ViewState, TestedNumber, TimePeriod, BonusMode, RandomSet, SelectedDraw, DrawLimit,
                           EntrySlot, EntryCount, DateText, ChartEndText, EntryNumbers, EntryInvalid, ClickX, ClickY,
                           ClickButton, PickX, KeyCandidate, DrawCount);
}

std::vector<std::uint32_t> Picture(const Window& window)
{
    const Surface& surface = window.GetSurface();
    return {surface.Data(), surface.Data() + surface.PixelCount()};
}

struct RepaintCase {
    const char* phrase;
    std::vector<int> opening;  // buttons clicked first, each followed by its paints
    // The event whose handler is the last to change the state, given without its paints.
    std::function<void(Application&)> event;
};

std::ostream& operator<<(std::ostream& out, const RepaintCase& repaint) { return out << repaint.phrase; }

std::function<void(Application&)> Clicked(int id)
{
    return [id](Application& app) { ASSERT_TRUE(app.ClickButton(id)) << "no button " << id; };
}

std::function<void(Application&)> Pressed(MessageKind button, int x, int y)
{
    return [=](Application& app) { app.PressMouse(button, {x, y}); };
}

class RepaintTest : public ProgramTest, public testing::WithParamInterface<RepaintCase> {};

TEST_P(RepaintTest, PaintingTwiceChangesNoStateAndDrawsTheSamePicture)
{
    // As the main window draws it: in the order drawn.
    RandomSet = {30, 2, 17, 54, 1, 9};
    for (const int id : GetParam().opening)
        Click(id);
    GetParam().event(App());
    const auto handled = SharedState();

    App().ProcessPending();
    EXPECT_EQ(SharedState(), handled) << "the paint after the event changed the state";
    const std::vector<std::uint32_t> first = Picture(Front());

    Front().InvalidateRect(Front().GetSurface().Bounds(), true);
    App().ProcessPending();
    EXPECT_EQ(SharedState(), handled) << "a second paint changed the state";
    EXPECT_TRUE(Picture(Front()) == first) << "a second paint drew another picture";
}

const RepaintCase Cases[] = {
    {"the main window after a view closes", {id_FrequencyAnalyses}, Clicked(id_ExitView)},
    {"the Frequency Analyzer as it opens", {}, Clicked(id_FrequencyAnalyses)},
    {"the Regression Analyzer after Number UP", {id_RegressionAnalyses}, Clicked(id_NumberUp)},
    {"the Conjunction Analyzer after a pick", {id_ConjunctionAnalyses}, Pressed(MessageKind::LeftButtonDown, 255, 200)},
    {"the OVERDUE chart after the bonus is left out", {id_OverdueChart}, Clicked(id_BonusExcluded)},
    {"the chart date view as it opens", {}, Clicked(id_FrequencyChart)},
    {"the chart date view after its chart closes", {id_FrequencyChart, id_OpenSubView}, Clicked(id_ExitSubView)},
    {"the Patterns view after a press on a row", {id_Patterns}, Pressed(MessageKind::LeftButtonDown, 100, 138)},
    {"the entry date view after 8 draws back", {id_EnterData}, Clicked(id_EightDrawsBack)},
    {"the archive date view as it opens", {}, Clicked(id_Archives)},
    {"the Skipping Habit Table after Number DN", {id_SkippingTable}, Clicked(id_NumberDown)},
    {"the Random Numbers Generator as it opens", {}, Clicked(id_RandomGenerator)},
    {"the Random Numbers Generator after a new set", {id_RandomGenerator}, Clicked(id_GenerateRandom)},
    {"the Frequency Chart as it opens", {id_FrequencyChart}, Clicked(id_OpenSubView)},
    {"the Trend Graph after Number UP", {id_Archives, id_OpenSubView}, Clicked(id_NumberUp)},
    {"the data entry as it opens", {id_EnterData}, Clicked(id_OpenSubView)},
    {"the data entry after a left press on 5",
     {id_EnterData, id_OpenSubView},
     Pressed(MessageKind::LeftButtonDown, 39, 314)},
    {"the data entry after a right press on 9",
     {id_EnterData, id_OpenSubView},
     Pressed(MessageKind::RightButtonDown, 80, 197)},
};

INSTANTIATE_TEST_SUITE_P(EveryWindow, RepaintTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<RepaintCase>& info) {
                             return NameOfPhrase(info.param.phrase);
                         });

}  // namespace
