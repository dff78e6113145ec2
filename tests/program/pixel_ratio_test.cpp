// A window given a surface of another scale, as when it moves to a screen of another pixel ratio
// or its screen changes its ratio, is drawn anew on it while it stays open.

#include "framework/ids.h"
#include "support/case_names.h"
#include "support/program_fixture.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <tuple>

namespace {

struct OpenedWindow {
    const char* name;
    int button;  // the main window's button that opens it; 0 for the main window itself
};

void PrintTo(const OpenedWindow& window, std::ostream* out) { *out << window.name; }

class PixelRatioTest : public ProgramTest, public testing::WithParamInterface<OpenedWindow> {};

auto TextsOf(const std::vector<DrawnText>& texts)
{
    std::vector<std::tuple<int, int, std::string>> list;
    for (const DrawnText& text : texts)
        list.emplace_back(text.x, text.y, text.text);
    return list;
}

TEST_P(PixelRatioTest, TheWindowIsDrawnWholeAtTheNewRatioAndBackAtTheFirstAsItWas)
{
    if (GetParam().button)
        Click(GetParam().button);
    const Surface first = Front().GetSurface();
    const auto firstTexts = TextsOf(Texts());
    ASSERT_EQ(first.Scale(), 1);

    Front().ChangeScale(2);
    App().ProcessPending();
    const Surface& doubled = Front().GetSurface();
    ASSERT_EQ(doubled.Scale(), 2);
    ASSERT_EQ(doubled.DeviceWidth(), 2 * first.Width());
    EXPECT_EQ(TextsOf(Texts()), firstTexts);
    // The same picture, its texts and lines rasterised at the new resolution: a few pixels at
    // their edges change, and some blocks of 2 by 2 device pixels mix ink and ground, which no
    // stretched picture does.
    int changed = 0;
    int mixedBlocks = 0;
    for (int y = 0; y < first.Height(); ++y)
        for (int x = 0; x < first.Width(); ++x) {
            changed += doubled.PixelAt(x, y) != first.PixelAt(x, y);
            const std::uint32_t* block = doubled.DeviceRow(2 * y) + 2 * x;
            const std::uint32_t* below = doubled.DeviceRow(2 * y + 1) + 2 * x;
            mixedBlocks += block[0] != block[1] || block[0] != below[0] || block[0] != below[1];
        }
    EXPECT_LT(changed, first.Width() * first.Height() / 100);
    if (!firstTexts.empty()) {
        EXPECT_GT(mixedBlocks, 0) << "the texts are stretched";
    }
    Front().ChangeScale(1);
    App().ProcessPending();
    const Surface& again = Front().GetSurface();
    ASSERT_EQ(again.Scale(), 1);
    EXPECT_TRUE(std::equal(again.Data(), again.Data() + again.PixelCount(), first.Data()));
    EXPECT_EQ(TextsOf(Texts()), firstTexts);
}

INSTANTIATE_TEST_SUITE_P(Windows, PixelRatioTest,
                         testing::Values(OpenedWindow{"main window", 0},
                                         OpenedWindow{"Frequency Analyzer", id_FrequencyAnalyses},
                                         OpenedWindow{"Enter New Data", id_EnterData},
                                         OpenedWindow{"Random Numbers Generator", id_RandomGenerator}),
                         [](const testing::TestParamInfo<OpenedWindow>& info) {
                             return NameOfPhrase(info.param.name);
                         });

}  // namespace
