// The high-contrast palette: every text of every view stands at least 4.5:1 against its ground;
// without it, the texts keep their usual colours. (The Random Numbers Generator draws no text.)

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

namespace {

using HighContrastTest = ProgramTest;

TEST_F(HighContrastTest, EveryTextOfEveryViewIsLegibleInThePalette)
{
    const std::vector<std::vector<int>> views{
        {id_FrequencyAnalyses},
        {id_RegressionAnalyses},
        {id_ConjunctionAnalyses},
        {id_OverdueChart},
        {id_FrequencyChart},
        {id_FrequencyChart, id_OpenSubView},
        {id_Patterns},
        {id_EnterData},
        {id_EnterData, id_OpenSubView},
        {id_Archives},
        {id_Archives, id_OpenSubView},
        {id_SkippingTable},
    };
    for (const bool palette : {false, true}) {
        highContrast = palette;
        for (const auto& buttons : views) {
            StartWithBuiltInHistory();
            for (const int button : buttons)
                Click(button);
            ASSERT_FALSE(Texts().empty()) << ViewState;
            bool usualYellow = false;
            for (const DrawnText& text : Texts()) {
                if (palette) {
                    EXPECT_GE(ContrastRatio(text.colour, text.ground), 4.5) << ViewState << ": " << text.text;
                }
                usualYellow = usualYellow || text.colour == Yellow;
            }
            // The key values stand in yellow in every view but the Trend Graph.
            if (ViewState != 12) {
                EXPECT_EQ(usualYellow, !palette) << ViewState;
            }
        }
    }
}

}  // namespace
