// The program's font as its texts show it: every character told apart and bold, its ink
// reported where it falls, and the font carried by the program itself.

#include "app/analyzer_app.h"
#include "framework/colours.h"
#include "platform/graphics.h"
#include "support/child_process.h"
#include "support/program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// The characters of the program's texts (views, buttons, menus and dialogs) and the bar, which
// is easy to mistake for l, I and 1.
const std::string CheckedCharacters
    = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789|#%'()+,-./:<=>?{}";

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

TEST_F(FontTest, NoTwoCharactersShareABitmap)
{
    for (std::size_t a = 0; a < CheckedCharacters.size(); ++a) {
        const auto shape = Shape(std::string(1, CheckedCharacters[a]));
        ASSERT_FALSE(shape.empty()) << CheckedCharacters[a] << " has no ink";
        for (std::size_t b = a + 1; b < CheckedCharacters.size(); ++b)
            EXPECT_NE(shape, Shape(std::string(1, CheckedCharacters[b])))
                << CheckedCharacters[a] << " and " << CheckedCharacters[b] << " look the same";
    }
}

// Characters a reader could take one for another, in groups.
const char* const LookAlikes[] = {"lI1|", "O0o", "S5", "B8", "Z2", "G6"};

TEST_F(FontTest, CharactersEasilyTakenForOneAnotherDifferInMoreThanAFewPixels)
{
    constexpr std::size_t FewPixels = 3;
    for (const std::string group : LookAlikes)
        for (std::size_t a = 0; a < group.size(); ++a)
            for (std::size_t b = a + 1; b < group.size(); ++b) {
                const auto first = Shape(std::string(1, group[a]));
                const auto second = Shape(std::string(1, group[b]));
                std::vector<std::pair<int, int>> differing;
                std::set_symmetric_difference(first.begin(), first.end(), second.begin(), second.end(),
                                              std::back_inserter(differing));
                EXPECT_GT(differing.size(), FewPixels) << group[a] << " and " << group[b];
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

TEST_F(FontTest, TheTouchedRectangleHoldsEveryPixelATextChanges)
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
                    outside += surface.DeviceRow(y)[x] != White.Pixel() && !touched.Contains({x / scale, y / scale});
            EXPECT_EQ(outside, 0) << "changed pixels outside " << touched.left << "," << touched.top << " "
                                  << touched.right << "," << touched.bottom;
        }
    }
}

TEST_F(FontTest, NoCharacterReachesIntoTheCellOfItsNeighbours)
{
    // A text's place is its cells: ink past them would run into the next text or letter.
    constexpr int X = 20;
    constexpr int Y = 10;
    for (int scale : {1, 2})
        for (char character : CheckedCharacters) {
            const std::string text(1, character);
            SCOPED_TRACE(std::to_string(scale) + " " + text);
            Surface surface(60, 40, scale);
            DeviceContext dc(surface, surface.Bounds());
            dc.TextOut(X, Y, text);
            const Rect cell{X, Y, X + TextWidth(text), Y + TextHeight()};
            EXPECT_EQ(dc.Touched(), cell);
        }
}

// The program's application as its entry point makes it, headless, with no window yet.
std::unique_ptr<TAnalyzerApp> MakeHeadlessApplication()
{
    static int argc = 1;
    static char name[] = "tallyhex";
    static char* argv[] = {name, nullptr};
    return std::make_unique<TAnalyzerApp>(argc, argv, Application::Options{.headless = true});
}

// Starts the program as its entry point does, without the program's resources.
void StartWithoutResources()
{
    qCleanupResources_tallyhex_resources();
    MakeHeadlessApplication();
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

// The font file with its header table's date changed: another build of the same font, under the
// same names.
std::string AnotherBuildOf(std::string font)
{
    const auto number = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int k = 0; k < bytes; ++k)
            value = value << 8 | std::uint8_t(font[at + k]);
        return value;
    };
    for (std::uint32_t table = 0; table < number(4, 2); ++table)
        if (font.compare(12 + 16 * table, 4, "head") == 0)
            font[number(12 + 16 * table + 8, 4) + 28] ^= 0x55;  // the date it was modified
    return font;
}

// A font configuration for the program's runs that lists fontDirectory alone, or no font folder.
std::string FontConfiguration(const std::filesystem::path& cache, const std::string& fontDirectory)
{
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>";
    if (!fontDirectory.empty())
        text += "<dir>" + fontDirectory + "</dir>";
    return text + "<cachedir>" + cache.string() + "</cachedir></fontconfig>\n";
}

TEST(BuiltInFontTest, EveryScreenIsTheSameWithoutTheMachinesFontsOrWithAnotherBuildOfTheFont)
{
    TemporaryDirectory directory;
    const std::filesystem::path fonts = directory.Path() / "fonts";
    std::filesystem::create_directory(fonts);
    std::ofstream(fonts / "DejaVuSansCondensed-Bold.ttf", std::ios::binary)
        << AnotherBuildOf(ReadFile(std::filesystem::path(SOURCE_DIR) / "resources/DejaVuSansCondensed-Bold.ttf"));
    const std::filesystem::path cache = directory.Path() / "cache";
    std::ofstream(directory.Path() / "none.conf") << FontConfiguration(cache, "");
    std::ofstream(directory.Path() / "other.conf") << FontConfiguration(cache, fonts.string());

    for (const Screen& screen : Screens) {
        SCOPED_TRACE(screen.name);
        const std::filesystem::path events = directory.Path() / "events";
        std::ofstream(events) << screen.events;
        std::vector<std::string> pictures;
        for (const char* configuration : {"", "none.conf", "other.conf"}) {
            SCOPED_TRACE(configuration);
            const std::filesystem::path picture = directory.Path() / "screen.png";
            std::filesystem::remove(picture);
            Launch launch{
                {TALLYHEX_BINARY, "--seed", "7", "--play", events.string(), "--screenshot", picture.string()}};
            if (*configuration)
                launch.environment = {{"FONTCONFIG_FILE", (directory.Path() / configuration).string()}};
            ChildProcess program(launch);
            ASSERT_TRUE(program.WaitForEnd());
            ASSERT_EQ(program.Outcome(), "exit status 0") << program.Errors();
            pictures.push_back(ReadFile(picture));
            ASSERT_FALSE(pictures.back().empty());
            EXPECT_TRUE(pictures.back() == pictures.front()) << "the picture differs from the usual run's";
        }
    }
}

// A window with one push button.
class CaptionWindow : public Window {
public:
    explicit CaptionWindow(const std::string& caption) : Window(nullptr, "Caption")
    {
        AddButton(1, caption, 20, 20, 120, 40);
    }
    void Paint(DeviceContext&) override {}
};

// The screenshots of a push button with each caption, from a headless application on a machine
// whose fonts are those of fontConfiguration; -1 when one cannot be taken.
int CaptionsAlike(const std::filesystem::path& fontConfiguration, const std::vector<std::string>& captions)
{
    setenv("FONTCONFIG_FILE", fontConfiguration.c_str(), 1);
    const std::unique_ptr<TAnalyzerApp> application = MakeHeadlessApplication();
    std::vector<std::string> pictures;
    for (const std::string& caption : captions) {
        application->MakeWindow(std::make_unique<CaptionWindow>(caption));
        std::string error;
        if (!application->Screenshot(pictures.emplace_back(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return -1;
        }
    }
    int alike = 0;
    for (std::size_t a = 0; a < captions.size(); ++a)
        for (std::size_t b = a + 1; b < captions.size(); ++b)
            if (pictures[a] == pictures[b]) {
                std::fprintf(stderr, "\"%s\" and \"%s\" look the same\n", captions[a].c_str(), captions[b].c_str());
                ++alike;
            }
    return alike;
}

TEST(BuiltInFontDeathTest, CharactersBeyondTheToolkitFontsAreDrawnFromTheMachinesFonts)
{
    // The toolkit font holds the Latin characters; a user's text in another script (a file name
    // in a message box) is drawn from a font of the machine, here the whole DejaVu Sans Condensed
    // Bold, each letter as itself and not as the box of a missing one.
    TemporaryDirectory directory;
    const std::filesystem::path fonts = directory.Path() / "fonts";
    std::filesystem::create_directory(fonts);
    std::filesystem::copy_file(std::filesystem::path(SOURCE_DIR) / "resources/DejaVuSansCondensed-Bold.ttf",
                               fonts / "DejaVuSansCondensed-Bold.ttf");
    const std::filesystem::path configuration = directory.Path() / "fonts.conf";
    std::ofstream(configuration) << FontConfiguration(directory.Path() / "cache", fonts.string());
    // A process of its own: fontconfig reads its configuration once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(CaptionsAlike(configuration, {"", "\u0416", "\u0414", "\u03a9", "\u0416\u00e9"})),
                testing::ExitedWithCode(0), "");
}
}  // namespace
