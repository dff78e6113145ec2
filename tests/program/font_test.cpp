// The program's font as its texts show it: every character told apart and bold, its ink
// reported where it falls, and the font carried by the program itself.

#include "app/analyzer_app.h"
#include "framework/colours.h"
#include "platform/graphics.h"
#include "support/child_process.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The cleanup that the resource compiler writes for the program's resources: after it, the
// program has no built-in font to load.
int qCleanupResources_tallyhex_resources();

namespace {

// The ink of one text drawn alone, black on white, as device pixels (x, y) relative to the pen
// position, the leftmost ink column moved to x = 0 so that only the shape counts.
std::set<std::pair<int, int>> Shape(const std::string& text)
{
    constexpr int Origin = 16;
    Surface surface(80, 48);
    DeviceContext dc(surface, surface.Bounds());
    dc.TextOut(Origin, Origin, text);
    std::set<std::pair<int, int>> ink;
    int left = surface.Width();
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.PixelAt(x, y) != White) {
                ink.insert({x, y - Origin});
                left = std::min(left, x);
            }
    std::set<std::pair<int, int>> shape;
    for (const auto& [x, y] : ink)
        shape.insert({x - left, y});
    return shape;
}

// The rows of a shape that hold ink, top to bottom.
std::vector<int> InkedRows(const std::set<std::pair<int, int>>& shape)
{
    std::set<int> rows;
    for (const auto& pixel : shape)
        rows.insert(pixel.second);
    return {rows.begin(), rows.end()};
}

// The widest run of ink in any row.
int WidestRun(const std::set<std::pair<int, int>>& shape)
{
    int widest = 0;
    for (const auto& [x, y] : shape) {
        int run = 1;
        while (shape.contains({x + run, y}))
            ++run;
        widest = std::max(widest, run);
    }
    return widest;
}

// Letters, digits and the bar, the characters that are easiest to mistake for one another.
const std::string CheckedCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789|";

struct GlyphCase {
    char character;
    bool dotted;  // a dot above a stem, with background between them
    bool stem;  // a single upright stroke, drawn two pixels wide as bold
};

const GlyphCase GlyphCases[] = {
    {'i', true, true},  {'j', true, true},  {'l', false, true}, {'I', false, true},
    {'1', false, true}, {'|', false, true}, {'T', false, true}, {'t', false, true},
};

class FontTest : public ProgramTest {};

TEST_F(FontTest, NoTwoLettersOrDigitsShareABitmap)
{
    for (std::size_t a = 0; a < CheckedCharacters.size(); ++a) {
        const auto shape = Shape(std::string(1, CheckedCharacters[a]));
        ASSERT_FALSE(shape.empty()) << CheckedCharacters[a] << " has no ink";
        for (std::size_t b = a + 1; b < CheckedCharacters.size(); ++b)
            EXPECT_NE(shape, Shape(std::string(1, CheckedCharacters[b])))
                << CheckedCharacters[a] << " and " << CheckedCharacters[b] << " look the same";
    }
}

TEST_F(FontTest, DotsStandApartFromTheirStemsAndStemsAreBold)
{
    for (const GlyphCase& glyph : GlyphCases) {
        SCOPED_TRACE(std::string(1, glyph.character));
        const auto shape = Shape(std::string(1, glyph.character));
        const std::vector<int> rows = InkedRows(shape);
        ASSERT_FALSE(rows.empty());
        int gaps = 0;
        for (std::size_t k = 1; k < rows.size(); ++k)
            gaps += rows[k] > rows[k - 1] + 1;
        EXPECT_EQ(gaps, glyph.dotted ? 1 : 0) << "runs of inked rows: " << gaps + 1;
        if (glyph.stem) {
            EXPECT_GE(WidestRun(shape), 2);
        }
    }
}

TEST_F(FontTest, TheTouchedRectangleHoldsInkThatReachesPastTheTextsCells)
{
    constexpr int X = 20;
    constexpr int Y = 10;
    for (int scale : {1, 2}) {
        for (const char* text : {"J", "Jay", "fjord", "Tallyhex"}) {
            SCOPED_TRACE(std::to_string(scale) + " " + text);
            Surface surface(80, 40, scale);
            DeviceContext dc(surface, surface.Bounds());
            dc.SetBackgroundColour(LightGrey);
            dc.TextOut(X, Y, text);
            const Rect& touched = dc.Touched();
            EXPECT_TRUE(touched.Contains({X, Y})) << "the cells are touched";
            int outside = 0;
            for (int y = 0; y < surface.DeviceHeight(); ++y)
                for (int x = 0; x < surface.DeviceWidth(); ++x)
                    outside += surface.Data()[y * surface.DeviceWidth() + x] != White.Pixel()
                        && !touched.Contains({x / scale, y / scale});
            EXPECT_EQ(outside, 0) << "changed pixels outside " << touched.left << "," << touched.top << " "
                                  << touched.right << "," << touched.bottom;
        }
    }
    // The case is real: J reaches one pixel to the left of its cell.
    Surface surface(80, 40);
    DeviceContext dc(surface, surface.Bounds());
    dc.TextOut(X, Y, "J");
    int leftOfCell = 0;
    for (int y = 0; y < surface.Height(); ++y)
        leftOfCell += surface.PixelAt(X - 1, y) == Black;
    EXPECT_GT(leftOfCell, 0);
    EXPECT_EQ(dc.Touched().left, X - 1);
}

// Starts the program as its entry point does, without the program's resources.
void StartWithoutResources()
{
    qCleanupResources_tallyhex_resources();
    static int argc = 1;
    static char name[] = "tallyhex";
    static char* argv[] = {name, nullptr};
    TAnalyzerApp application(argc, argv, Application::Options{.headless = true});
}

TEST(MissingFontDeathTest, WithoutItsBuiltInFontTheProgramSaysSoAndExitsWithStatus1)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithoutResources(), testing::ExitedWithCode(1), "tallyhex: cannot load the program font");
}

// A screen of the program and the events that open it.
struct Screen {
    const char* name;
    const char* events;
};

const Screen Screens[] = {
    {"main window", ""},
    {"frequency analyses", "button 1000\n"},
    {"regression analyses", "button 1001\n"},
    {"conjunction analyses", "button 1002\n"},
    {"overdue chart", "button 1003\n"},
    {"frequency chart", "button 1004\nbutton 1020\n"},
    {"patterns", "button 1005\n"},
    {"data entry", "button 1006\nbutton 1020\n"},
    {"trend graph", "button 1007\nbutton 1020\n"},
    {"skipping habit table", "button 1008\n"},
    {"random generator", "button 1009\nbutton 1019\n"},
    {"date selection", "button 1004\n"},
    {"about dialog", "menu 12\n"},
    {"help dialog", "button 1001\nmenu 110\n"},
};

TEST(BuiltInFontTest, EveryScreenIsTheSameWithoutAnyFontOfTheMachine)
{
    TemporaryDirectory directory;
    const std::filesystem::path noFonts = directory.Path() / "fonts.conf";
    std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                           << "<fontconfig><cachedir>" << (directory.Path() / "cache").string()
                           << "</cachedir></fontconfig>\n";
    for (const Screen& screen : Screens) {
        SCOPED_TRACE(screen.name);
        const std::filesystem::path events = directory.Path() / "events";
        std::ofstream(events) << screen.events;
        std::string pictures[2];
        for (int run = 0; run < 2; ++run) {
            const std::filesystem::path picture = directory.Path() / ("screen" + std::to_string(run) + ".png");
            Launch launch{
                {TALLYHEX_BINARY, "--seed", "7", "--play", events.string(), "--screenshot", picture.string()}};
            if (run == 1)
                launch.environment = {{"FONTCONFIG_FILE", noFonts.string()}};
            ChildProcess program(launch);
            ASSERT_TRUE(program.WaitForEnd());
            ASSERT_EQ(program.Outcome(), "exit status 0") << program.Errors();
            pictures[run] = ReadFile(picture);
        }
        ASSERT_FALSE(pictures[0].empty());
        EXPECT_TRUE(pictures[0] == pictures[1]) << "the pictures differ";
    }
}

}  // namespace
