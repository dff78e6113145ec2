// Every text of every view and dialog fits its place in the program's font, at scale 1 and 2, as
// the drawn pixels show: its ink is whole, touches nothing but the ground, ends before the column
// in front of the next text to its right, its cell breaks no line, and its letters stand apart.
// A text drawn over with another at its place, as a text widened with blanks replaces the one
// before it, is gone and no longer counts.

#include "framework/colours.h"
#include "framework/ids.h"
#include "platform/dialog.h"
#include "support/program_fixture.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The pieces of ink of a character that are apart from one another; every other character is
// one piece, a blank none.
int PiecesOf(char character)
{
    static const std::map<char, int> pieces
        = {{' ', 0}, {'i', 2}, {'j', 2}, {':', 2}, {';', 2}, {'=', 2}, {'"', 2}, {'!', 2}, {'?', 2}, {'%', 3}};
    const auto found = pieces.find(character);
    return found == pieces.end() ? 1 : found->second;
}

// A text drawn alone at a scale, in device pixels from the corner of its cell.
struct Shape {
    int width = 0;  // of the cell
    int height = 0;
    std::vector<Point> ink;
    std::vector<int> letter;  // the character of the text each ink pixel belongs to
    bool lettersMakeTheText = true;  // its letters drawn one by one at their places give its ink
};

// The ink a surface shows that differs from its ground, relative to origin.
std::set<std::pair<int, int>> InkOn(const Surface& surface, Point origin, Colour ground)
{
    std::set<std::pair<int, int>> ink;
    for (int y = 0; y < surface.DeviceHeight(); ++y)
        for (int x = 0; x < surface.DeviceWidth(); ++x)
            if (surface.DeviceRow(y)[x] != ground.Pixel())
                ink.insert({x - origin.x, y - origin.y});
    return ink;
}

const Shape& ShapeOf(const std::string& text, int scale)
{
    static std::map<std::pair<std::string, int>, Shape> shapes;
    auto found = shapes.find({text, scale});
    if (found != shapes.end())
        return found->second;
    constexpr int Margin = 8;
    const auto drawn = [&](const std::string& part, int at) {
        Surface surface(TextWidth(text) + 2 * Margin, TextHeight() + 2 * Margin, scale);
        DeviceContext dc(surface, surface.Bounds());
        dc.SetBackgroundColour(White);
        dc.TextOut(Margin + at, Margin, part);
        return InkOn(surface, {Margin * scale, Margin * scale}, White);
    };
    Shape shape{TextWidth(text) * scale, TextHeight() * scale, {}, {}, true};
    const std::set<std::pair<int, int>> whole = drawn(text, 0);
    std::set<std::pair<int, int>> letters;
    for (std::size_t k = 0; k < text.size(); ++k)
        for (const auto& [x, y] : drawn(text.substr(k, 1), TextWidth(text.substr(0, k)))) {
            letters.insert({x, y});
            shape.ink.push_back({x, y});
            shape.letter.push_back(int(k));
        }
    shape.lettersMakeTheText = letters == whole;
    return shapes.emplace(std::pair{text, scale}, std::move(shape)).first->second;
}

std::string Describe(const DrawnText& text)
{
    std::ostringstream out;
    out << '"' << text.text << "\" at (" << text.x << ", " << text.y << ")";
    return out.str();
}

// The faults of the texts standing on a picture, one line each.
class FitCheck {
public:
    FitCheck(const std::vector<DrawnText>& texts, const Surface& picture)
        : texts_(texts), picture_(picture), scale_(picture.Scale()), width_(picture.DeviceWidth()),
          height_(picture.DeviceHeight()), owner_(std::size_t(width_) * height_, -1),
          cellOwner_(std::size_t(width_) * height_, -1)
    {
        PlayBack();
        for (int index = 0; index < int(texts_.size()); ++index)
            if (standing_.contains(index))
                CheckText(index);
    }

    const std::vector<std::string>& Faults() const { return faults_; }

private:
    const Shape& ShapeAt(int index) const { return ShapeOf(texts_[std::size_t(index)].text, scale_); }
    Point Origin(int index) const
    {
        return {texts_[std::size_t(index)].x * scale_, texts_[std::size_t(index)].y * scale_};
    }
    Rect Cell(int index) const
    {
        const Point origin = Origin(index);
        return {origin.x, origin.y, origin.x + ShapeAt(index).width, origin.y + ShapeAt(index).height};
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t At(int x, int y) const { return std::size_t(y) * width_ + x; }
    std::uint32_t PixelAt(int x, int y) const { return picture_.DeviceRow(y)[x]; }

    // The texts in the order they were drawn, each wiping its cell and then inking. A text of
    // which some ink is left stands; the later texts that took some of its ink cut it, unless
    // they took all of it and so replaced it.
    void PlayBack()
    {
        for (int index = 0; index < int(texts_.size()); ++index) {
            const Rect cell = Cell(index).Intersected({0, 0, width_, height_});
            for (int y = cell.top; y < cell.bottom; ++y)
                for (int x = cell.left; x < cell.right; ++x) {
                    if (owner_[At(x, y)] >= 0)
                        cutBy_[owner_[At(x, y)]].insert(index);
                    owner_[At(x, y)] = -1;
                    cellOwner_[At(x, y)] = index;
                }
            const Point origin = Origin(index);
            for (const Point& pixel : ShapeAt(index).ink)
                if (Inside(origin.x + pixel.x, origin.y + pixel.y)) {
                    int& owner = owner_[At(origin.x + pixel.x, origin.y + pixel.y)];
                    if (owner >= 0 && owner != index)
                        cutBy_[owner].insert(index);
                    owner = index;
                }
        }
        // A text that later drawing other than texts wiped, such as a box cleared for a new
        // figure, is gone as well.
        for (std::size_t pixel = 0; pixel < owner_.size(); ++pixel)
            if (owner_[pixel] >= 0
                && PixelAt(int(pixel % width_), int(pixel / width_))
                    == texts_[std::size_t(owner_[pixel])].colour.Pixel())
                standing_.insert(owner_[pixel]);
    }

    void Fault(int index, const std::string& what)
    {
        faults_.push_back(Describe(texts_[std::size_t(index)]) + " " + what);
    }

    void CheckText(int index)
    {
        const DrawnText& text = texts_[std::size_t(index)];
        const Shape& shape = ShapeAt(index);
        const Point origin = Origin(index);
        if (!shape.lettersMakeTheText)
            Fault(index, "is not its letters drawn one by one at their places");
        std::set<std::pair<int, int>> ink;
        int inkTop = height_, inkBottom = 0, inkRight = origin.x;
        for (const Point& pixel : shape.ink) {
            ink.insert({origin.x + pixel.x, origin.y + pixel.y});
            inkTop = std::min(inkTop, origin.y + pixel.y);
            inkBottom = std::max(inkBottom, origin.y + pixel.y + 1);
            inkRight = std::max(inkRight, origin.x + pixel.x + 1);
        }
        if (ink.empty())
            return;

        // Ends in time: no ink in the column in front of a standing text to its right.
        for (int other : standing_) {
            const DrawnText& next = texts_[std::size_t(other)];
            const Rect cell = Cell(other);
            const int limit = (next.x - 1) * scale_;
            if (next.x > text.x && cell.top < inkBottom && cell.bottom > inkTop && inkRight > limit)
                Fault(index,
                      "reaches " + std::to_string(inkRight - limit) + " device pixels into the column in front of "
                          + Describe(next));
        }

        // Whole: no later text took any of its ink.
        if (const auto cut = cutBy_.find(index); cut != cutBy_.end()) {
            std::string by;
            for (int later : cut->second)
                by += " " + Describe(texts_[std::size_t(later)]);
            Fault(index, "is cut by" + by);
            return;
        }

        // Free: outside its cell the ink touches, edge to edge, nothing but the ground. (Inside,
        // what is drawn later over a text, such as a graph's line, is the view's order of drawing.)
        const Colour ground = Ground(index, ink);
        if (const std::string touched = FirstTouch(index, ink, ground); !touched.empty())
            Fault(index, "touches " + touched);

        // Breaks no line: a line that runs into its cell on one side and out on the other runs on
        // through it.
        const Rect cell = Cell(index).Intersected({0, 0, width_, height_});
        const auto isLine = [&](int x, int y, std::uint32_t& colour) {
            if (!Inside(x, y) || cellOwner_[At(x, y)] >= 0 || PixelAt(x, y) == ground.Pixel())
                return false;
            colour = PixelAt(x, y);
            return true;
        };
        for (int x = cell.left; x < cell.right; ++x) {
            std::uint32_t above = 0, below = 0;
            if (!isLine(x, cell.top - 1, above) || !isLine(x, cell.bottom, below) || above != below)
                continue;
            for (int y = cell.top; y < cell.bottom; ++y)
                if (PixelAt(x, y) != above) {
                    Fault(index,
                          "breaks the line down device column " + std::to_string(x) + ", "
                              + std::to_string(cell.right - x) + " device pixels from the end of its cell");
                    x = cell.right;
                    break;
                }
        }
        for (int y = cell.top; y < cell.bottom; ++y) {
            std::uint32_t before = 0, after = 0;
            if (!isLine(cell.left - 1, y, before) || !isLine(cell.right, y, after) || before != after)
                continue;
            for (int x = cell.left; x < cell.right; ++x)
                if (PixelAt(x, y) != before) {
                    Fault(index, "breaks the line along device row " + std::to_string(y));
                    y = cell.bottom;
                    break;
                }
        }

        CheckLetters(index);
    }

    // What the ink touches first, edge to edge outside its cell, that is not the ground: to the
    // left or right anything, above or below a line across (a sloping graph line that passes
    // close under a text is the view's drawing, not the text's width). Empty when nothing.
    std::string FirstTouch(int index, const std::set<std::pair<int, int>>& ink, Colour ground) const
    {
        const Rect cell = Cell(index);
        const auto touches = [&](int x, int y, bool across) {
            if (!Inside(x, y) || cell.Contains({x, y}) || ink.contains({x, y}) || PixelAt(x, y) == ground.Pixel())
                return false;
            for (int dx = -2; across && dx <= 2; ++dx)
                if (!Inside(x + dx, y) || PixelAt(x + dx, y) != PixelAt(x, y))
                    return false;
            return true;
        };
        for (const auto& [x, y] : ink)
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                if (touches(x + dx, y + dy, dy != 0)) {
                    const int other = owner_[At(x + dx, y + dy)];
                    std::ostringstream what;
                    what << (other >= 0 ? Describe(texts_[std::size_t(other)]) : "a line") << " at device (" << x + dx
                         << ", " << y + dy << ")";
                    return what.str();
                }
        return {};
    }

    // The colour of its cell around the ink: the text's background.
    Colour Ground(int index, const std::set<std::pair<int, int>>& ink) const
    {
        std::map<std::uint32_t, int> counts;
        const Rect cell = Cell(index).Intersected({0, 0, width_, height_});
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.right; ++x)
                if (!ink.contains({x, y}))
                    ++counts[PixelAt(x, y)];
        std::uint32_t ground = LightGrey.Pixel();
        int most = 0;
        for (const auto& [pixel, count] : counts)
            if (count > most)
                ground = pixel, most = count;
        return Colour::FromPixel(ground);
    }

    // No two letters touch edge to edge, and each letter is as many pieces of ink as it has,
    // pixels joined edge to edge or corner to corner making one piece. The ink is the text's own,
    // which the picture shows whole once no later text has cut it.
    void CheckLetters(int index)
    {
        const DrawnText& text = texts_[std::size_t(index)];
        const Shape& shape = ShapeAt(index);
        std::map<std::pair<int, int>, int> letterAt;
        for (std::size_t k = 0; k < shape.ink.size(); ++k)
            letterAt[{shape.ink[k].x, shape.ink[k].y}] = shape.letter[k];
        std::set<std::pair<int, int>> touching;
        for (const auto& [pixel, letter] : letterAt)
            for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
                const auto next = letterAt.find({pixel.first + dx, pixel.second + dy});
                if (next != letterAt.end() && next->second != letter)
                    touching.insert(std::minmax(letter, next->second));
            }
        for (const auto& [first, second] : touching)
            Fault(index,
                  std::string("has letters that touch: ") + text.text[std::size_t(first)]
                      + text.text[std::size_t(second)]);
        std::map<int, int> pieces;  // by letter
        std::set<std::pair<int, int>> seen;
        for (const auto& [start, letter] : letterAt) {
            if (!seen.insert(start).second)
                continue;
            ++pieces[letter];
            std::vector<std::pair<int, int>> stack{start};
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const auto next = letterAt.find({x + dx, y + dy});
                        if (next != letterAt.end() && next->second == letter && seen.insert(next->first).second)
                            stack.push_back(next->first);
                    }
            }
        }
        for (std::size_t k = 0; k < text.text.size(); ++k)
            if (pieces[int(k)] != PiecesOf(text.text[k]))
                Fault(index,
                      std::string("has ") + text.text[k] + " in " + std::to_string(pieces[int(k)]) + " pieces, not "
                          + std::to_string(PiecesOf(text.text[k])));
    }

    const std::vector<DrawnText>& texts_;
    const Surface& picture_;
    int scale_;
    int width_;
    int height_;
    std::vector<int> owner_;  // the text whose ink a device pixel shows, or -1
    std::vector<int> cellOwner_;  // the last text whose cell holds a device pixel, or -1
    std::set<int> standing_;
    std::map<int, std::set<int>> cutBy_;
    std::vector<std::string> faults_;
};

std::vector<std::string> FitFaults(const std::vector<DrawnText>& texts, const Surface& picture)
{
    return FitCheck(texts, picture).Faults();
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
    // Checks the texts of the front window as they stand now, at scale 1 and drawn anew at 2.
    void CheckTexts(const std::string& after)
    {
        for (int scale : {1, 2}) {
            Front().ChangeScale(scale);
            App().ProcessPending();
            for (const std::string& fault : FitFaults(Texts(), Front().GetSurface()))
                ADD_FAILURE() << fault << " at scale " << scale << " after " << after;
        }
        Front().ChangeScale(1);
        App().ProcessPending();
    }

    // Opens the help or About dialog of the command and checks its texts at scale 1 and 2, when
    // it was not seen yet.
    void CheckDialog(int command)
    {
        Choose(command);
        Dialog* dialog = App().OpenDialog();
        if (!dialog)
            return;  // a greyed item
        if (dialogsSeen_.insert(dialog->Template().name).second)
            for (int scale : {1, 2}) {
                dialog->ChangeScale(scale);
                EXPECT_FALSE(dialog->DrawnTexts().empty());
                for (const std::string& fault : FitFaults(dialog->DrawnTexts(), dialog->GetSurface()))
                    ADD_FAILURE() << fault << " at scale " << scale << " in dialog " << dialog->Template().name;
            }
        App().CloseDialog();
    }

    std::set<std::string> dialogsSeen_;
};

TEST_F(TextOverlapTest, EveryTextOfEveryViewAndDialogFitsItsPlaceInAnyStateAtScale1And2)
{
    for (const View& view : Views) {
        SCOPED_TRACE(view.name);
        StartWithBuiltInHistory();
        for (int id : view.opening)
            Click(id);
        Window* shown = &Front();
        CheckTexts("opening");
        std::vector<int> commands;
        if (const Menu* menu = shown->GetMenu())
            CollectCommands(menu->Popups(), commands);
        for (int command : commands)
            if (IsHelpOrAbout(command))
                CheckDialog(command);
        if (view.opening.empty())
            continue;  // the main window's buttons open the views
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
    EXPECT_EQ(dialogsSeen_.size(), 17u) << "the About dialog and the sixteen help dialogs";
}

}  // namespace
