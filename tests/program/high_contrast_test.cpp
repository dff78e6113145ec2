// The high-contrast palette: every text of every view stands at least 4.5:1 against its ground;
// without it, the texts keep their usual colours.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

namespace {

using HighContrastTest = ProgramTest;

TEST_F(HighContrastTest, EveryTextOfEveryViewIsLegibleInThePalette)
{
    for (const bool palette : {false, true}) {
        highContrast = palette;
        for (const auto& buttons : EveryView()) {
            // The Random Numbers Generator draws no text.
            if (buttons.front() == id_RandomGenerator)
                continue;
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
