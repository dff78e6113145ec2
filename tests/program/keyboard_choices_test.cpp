// The keyboard's way to the choices made with the mouse: the arrow keys move a highlighted
// candidate, Space, Return and Enter pick it as a left press would, Shift+Space and the
// context-menu key as a right press would.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

namespace {

class KeyboardChoicesTest : public ProgramTest {
protected:
    // Enter New Data opens on the last draw: 8 to 13, bonus 1.
    void SetUp() override { StartWithTwoDraws(); }
    void Open(const std::vector<int>& buttons)
    {
        for (const int button : buttons)
            Click(button);
    }
    void PressKeys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys)
            PressKey(key);
    }
    bool SameSurface(const Surface& before) { return SamePixels(before, Front().GetSurface()); }
};

const std::vector<int> Conjunction{id_ConjunctionAnalyses};
const std::vector<int> Patterns{id_Patterns};
const std::vector<int> Entry{id_EnterData, id_OpenSubView};

TEST_F(KeyboardChoicesTest, ArrowsShowTheCandidateThenMoveItWithinTheNumbers)
{
    struct Case {
        std::vector<int> view;
        std::vector<std::string> keys;
        int candidate;
    };
    const Case cases[] = {
        {Conjunction, {"Right"}, 1},  // shown at the tested number
        {Conjunction, {"Right", "Right", "Down"}, 3},
        {Conjunction, {"Left", "Left", "Up"}, 1},
        {Patterns, {"Down", "Down", "Down", "Up"}, 2},
        {Entry, {"Down", "Down"}, 2},  // shown at number 1
        {Entry, {"Down", "Right", "Right"}, 15},
        {Entry, {"Up", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right"}, 50},
        {Entry,
         {"Up", "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Down", "Down", "Down", "Down", "Down"},
         54},
    };
    for (const Case& c : cases) {
        SetUp();
        Open(c.view);
        PressKeys(c.keys);
        EXPECT_EQ(KeyCandidate, c.candidate) << c.keys.size() << " keys in view " << ViewState;
        const auto& lines = Front().Spoken();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "candidate number " + std::to_string(c.candidate)), 1);
    }
}

TEST_F(KeyboardChoicesTest, APickDoesWhatAPressOnTheCandidateDoes)
{
    struct Case {
        std::vector<int> view;
        std::vector<std::string> keys;
        int testedNumber;
        std::array<std::uint8_t, 8> entry;  // after a pick in the entry
    };
    const Case cases[] = {
        {Conjunction, {"Right", "Right", "Right", "Space"}, 3, {}},
        {Conjunction, {"Right", "Right", "Return"}, 2, {}},
        {Conjunction, {"Right", "Right", "Shift+Space"}, 1, {}},  // no right press there
        {Patterns, {"Down", "Down", "Down", "Enter"}, 3, {}},
        {Patterns, {"Down", "Down", "Menu"}, 1, {}},
        // A left pick drops or adds a regular number, a right pick sets the bonus number.
        {Entry, {"Right", "Right", "Space"}, 1, {0, 0, 9, 10, 11, 12, 13, 1}},
        {Entry, {"Right", "Right", "Space", "Right", "Return"}, 1, {0, 9, 10, 11, 12, 13, 15, 1}},
        {Entry, {"Down", "Down", "Shift+Space"}, 1, {0, 8, 9, 10, 11, 12, 13, 2}},
        {Entry, {"Down", "Down", "Down", "Menu"}, 1, {0, 8, 9, 10, 11, 12, 13, 3}},
    };
    for (const Case& c : cases) {
        SetUp();
        Open(c.view);
        PressKeys(c.keys);
        EXPECT_EQ(TestedNumber, c.testedNumber) << c.keys.back() << " in view " << ViewState;
        if (c.view == Entry) {
            EXPECT_EQ(EntryNumbers, c.entry) << c.keys.size() << " keys, then " << c.keys.back();
        }
    }
    // The same as the mouse: the view drawn after a pick is the one a press draws.
    SetUp();
    Open(Conjunction);
    PressKeys({"Right", "Right", "Space"});
    const std::vector<std::string> afterKeys = Front().Spoken();
    SetUp();
    Open(Conjunction);
    LeftPress(10 * 2 + 60, 300);
    // The candidate is told after the setting.
    std::vector<std::string> afterPress = Front().Spoken();
    afterPress.insert(afterPress.begin() + 1, "candidate number 2");
    EXPECT_EQ(afterKeys, afterPress);
}

TEST_F(KeyboardChoicesTest, NothingChangesUntilAKeyMovesTheCandidate)
{
    struct Case {
        std::vector<int> view;
        const char* key;
    };
    const Case cases[] = {{Conjunction, "Space"},
                          {Conjunction, "Return"},
                          {Patterns, "Enter"},
                          {Patterns, "Menu"},
                          {Entry, "Space"},
                          {Entry, "Shift+Space"},
                          {{id_FrequencyAnalyses}, "Right"},
                          {{}, "Down"}};
    for (const Case& c : cases) {
        SetUp();
        Open(c.view);
        const Surface before = Front().GetSurface();
        const std::array<std::uint8_t, 8> entry = EntryNumbers;
        PressKey(c.key);
        EXPECT_TRUE(SameSurface(before)) << c.key << " in view " << ViewState;
        EXPECT_EQ(KeyCandidate, 0);
        EXPECT_EQ(TestedNumber, 1);
        EXPECT_EQ(EntryNumbers, entry);
    }
}

TEST_F(KeyboardChoicesTest, TheCandidateIsMarkedInTheViewsOwnColours)
{
    Open(Conjunction);
    PressKeys({"Right", "Right"});
    EXPECT_EQ(Pixel(10 * 2 + 58, 392), Yellow);  // under the label of 2
    PressKey("Right");
    EXPECT_EQ(Pixel(10 * 2 + 58, 392), LightGrey);
    EXPECT_EQ(Pixel(10 * 3 + 58, 392), Yellow);

    SetUp();
    Open(Patterns);
    PressKeys({"Down", "Down"});
    // Number 2's mark of the first draw, and its row's ends.
    const int row2 = 6 * 2 + 20;
    EXPECT_EQ(Pixel(3 * 207 + 5, row2), Blue);
    EXPECT_EQ(Pixel(4, row2), Blue);
    EXPECT_EQ(Pixel(633, row2), Blue);
    PressKey("Down");
    EXPECT_EQ(Pixel(3 * 207 + 5, row2), Purple);
    EXPECT_EQ(Pixel(4, row2), LightGrey);
    EXPECT_EQ(Pixel(4, row2 + 6), Blue);

    SetUp();
    Open(Entry);
    PressKeys({"Down", "Right"});
    // The frame of number 8's cell, column 1, row 0.
    EXPECT_EQ(Pixel(41 + 21, 150), Yellow);
    EXPECT_EQ(Pixel(21, 150), Navy);
    PressKey("Left");
    EXPECT_EQ(Pixel(41 + 21, 150), Navy);
    EXPECT_EQ(Pixel(21, 150), Yellow);
}

}  // namespace
