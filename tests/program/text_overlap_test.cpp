// The texts of every view stand clear of one another in the program's font: a text
// either leaves another's ink untouched or, drawn over it to replace it, wipes all of it. The
// exceptions are where the places the views are given leave too little room.

#include "framework/ids.h"
#include "platform/resources.h"
#include "support/program_fixture.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ink of a text drawn alone, as pixels (x, y) relative to its position.
const std::vector<std::pair<int, int>>& InkOf(const std::string& text)
{
    static std::map<std::string, std::vector<std::pair<int, int>>> cache;
    auto found = cache.find(text);
    if (found != cache.end())
        return found->second;
    constexpr int Margin = 8;
    Surface surface(TextWidth(text) + 2 * Margin, TextHeight() + 2 * Margin);
    DeviceContext dc(surface, surface.Bounds());
    dc.TextOut(Margin, Margin, text);
    std::vector<std::pair<int, int>> ink;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.PixelAt(x, y) != White)
                ink.push_back({x - Margin, y - Margin});
    return cache.emplace(text, std::move(ink)).first->second;
}

// Two texts of a view whose ink meets: the earlier one first.
struct Clash {
    DrawnText earlier;
    DrawnText later;
};

// Where a label runs into the figure that follows it on the same row: the label's last
// character stands under the figure's leading blanks, so the figure's cells wipe it.
struct ForcedClash {
    const char* label;
    int labelX;
    int figureX;
};

const ForcedClash ForcedClashes[] = {
    // Regression analyses: "Reg.Factor=" at 130 is 82 pixels wide, its figure starts at 205;
    // "Cor=" at 280 is 32 wide, its figure starts at 310.
    {"Reg.Factor=", 130, 205},
    {"Cor=", 280, 310},
};

bool IsForced(const Clash& clash)
{
    for (const ForcedClash& forced : ForcedClashes)
        if (clash.earlier.text == forced.label && clash.earlier.x == forced.labelX && clash.later.x == forced.figureX
            && clash.later.y == clash.earlier.y)
            return true;
    return false;
}

// Plays the texts back in the order they were drawn, each wiping its cells and then inking. A
// later text that covers some but not all of an earlier text's ink meets it; one that covers all
// of it replaces it, as a text widened with blanks replaces the one before it. Ink that the
// picture no longer shows in the text's colour was drawn over by something else.
std::vector<Clash> Clashes(const std::vector<DrawnText>& texts, const Surface& picture)
{
    const int width = picture.Width();
    const int height = picture.Height();
    std::vector<int> owner(std::size_t(width) * height, -1);
    std::set<std::pair<int, int>> covering;  // (earlier, later): later covered ink of earlier
    for (int index = 0; index < int(texts.size()); ++index) {
        const DrawnText& text = texts[std::size_t(index)];
        const auto cover = [&](int x, int y, bool inked) {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return;
            int& pixel = owner[std::size_t(y) * width + x];
            if (pixel >= 0 && pixel != index)
                covering.insert({pixel, index});
            pixel = inked ? index : -1;
        };
        for (int y = text.y; y < text.y + TextHeight(); ++y)
            for (int x = text.x; x < text.x + TextWidth(text.text); ++x)
                cover(x, y, false);
        for (const auto& [dx, dy] : InkOf(text.text))
            cover(text.x + dx, text.y + dy, true);
    }
    // Whether some of the text's ink still shows.
    const auto standing = [&](int index) {
        const DrawnText& text = texts[std::size_t(index)];
        for (const auto& [dx, dy] : InkOf(text.text)) {
            const int x = text.x + dx;
            const int y = text.y + dy;
            if (x >= 0 && y >= 0 && x < width && y < height && owner[std::size_t(y) * width + x] == index
                && picture.PixelAt(x, y) == text.colour)
                return true;
        }
        return false;
    };
    std::vector<Clash> clashes;
    for (const auto& [earlier, later] : covering)
        if (standing(earlier))
            clashes.push_back({texts[std::size_t(earlier)], texts[std::size_t(later)]});
    return clashes;
}

std::string Describe(const DrawnText& text)
{
    std::ostringstream out;
    out << '"' << text.text << "\" at (" << text.x << ", " << text.y << ")";
    return out.str();
}

// A view and the buttons that open it from the main window.
struct View {
    const char* name;
    std::vector<int> opening;
};

const View Views[] = {
    {"main window", {}},
    {"frequency analyses", {id_FrequencyAnalyses}},
    {"regression analyses", {id_RegressionAnalyses}},
    {"conjunction analyses", {id_ConjunctionAnalyses}},
    {"overdue chart", {id_OverdueChart}},
    {"frequency chart date", {id_FrequencyChart}},
    {"frequency chart", {id_FrequencyChart, id_OpenSubView}},
    {"patterns", {id_Patterns}},
    {"data entry date", {id_EnterData}},
    {"data entry", {id_EnterData, id_OpenSubView}},
    {"archives date", {id_Archives}},
    {"trend graph", {id_Archives, id_OpenSubView}},
    {"skipping habit table", {id_SkippingTable}},
    {"random generator", {id_RandomGenerator}},
};

bool IsHelpOrAbout(int command) { return command == cm_About || (command >= 109 && command <= 118) || command > 1000; }

bool LeavesTheView(int id)
{
    return id == id_ExitView || id == id_ExitSubView || id == id_OpenSubView || id == id_SaveNewData;
}

class TextOverlapTest : public ProgramTest {
protected:
    // Checks the texts of the front window as they stand now.
    void CheckTexts(const std::string& after)
    {
        for (const Clash& clash : Clashes(Texts(), Front().GetSurface()))
            if (!IsForced(clash))
                ADD_FAILURE() << Describe(clash.later) << " meets " << Describe(clash.earlier) << " after " << after;
    }
};

TEST_F(TextOverlapTest, NoTextOfAnyViewMeetsAnotherInAnyState)
{
    for (const View& view : Views) {
        SCOPED_TRACE(view.name);
        StartWithBuiltInHistory();
        for (int id : view.opening)
            Click(id);
        Window* shown = &Front();
        CheckTexts("opening");
        if (view.opening.empty())
            continue;  // the main window's buttons open the views
        std::vector<int> commands;
        if (const Menu* menu = shown->GetMenu())
            CollectCommands(menu->Popups(), commands);
        std::erase_if(commands, IsHelpOrAbout);
        for (int command : commands) {
            Choose(command);
            CheckTexts("menu " + std::to_string(command));
        }
        for (const ButtonInfo& button : std::vector<ButtonInfo>(shown->Buttons())) {
            if (LeavesTheView(button.id))
                continue;
            Click(button.id);
            CheckTexts("button " + button.caption);
        }
        // Presses all over the view: they choose numbers, dates and draws where a view has them.
        // The texts are checked after each row of presses, those of the whole row at once.
        for (int y = 10; y < Window::ClientHeight - 50; y += 23) {
            for (int x = 10; x < Window::ClientWidth; x += 31) {
                (x + y) % 2 ? LeftPress(x, y) : RightPress(x, y);
                ASSERT_EQ(&Front(), shown) << "a press at " << x << ", " << y << " left the view";
            }
            CheckTexts("the presses along y = " + std::to_string(y));
        }
    }
}

}  // namespace
