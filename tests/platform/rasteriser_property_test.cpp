// Random drawings through the device context, checked against properties that hold for every
// primitive whatever path it takes inside the drawing layer: what is drawn through a clip is the
// same as what is drawn through two halves of it (a primitive wholly inside a clip takes the
// in-place paths, one cut by it the clipped ones), nothing lands outside the clip or outside the
// touched rectangle, and a surface at scale 2 holds the picture of scale 1 blown up, text aside.

#include "platform/application.h"
#include "platform/glyphs.h"
#include "platform/graphics.h"
#include "support/stores.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SurfaceWidth = 48;
constexpr int SurfaceHeight = 36;
constexpr int Drawings = 400;
// No primitive draws in it, so each pixel of it left is a pixel nothing wrote.
constexpr Colour Untouched{1, 2, 3};
constexpr Colour Palette[] = {Black, White, {255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {192, 192, 192}};

// One primitive with everything it draws with, and a line saying what it is.
struct Primitive {
    std::string description;
    bool isText = false;
    std::function<void(DeviceContext&)> draw;
};

struct Drawing {
    Rect clip;
    std::vector<Primitive> primitives;
};

class RandomDrawings {
public:
    explicit RandomDrawings(unsigned seed) : random_(seed) {}

    Drawing Next()
    {
        Drawing drawing;
        drawing.clip = Chance(3) ? Rect{0, 0, SurfaceWidth, SurfaceHeight} : RandomRect(-4, 4);
        const int count = Between(1, 6);
        for (int i = 0; i < count; ++i)
            drawing.primitives.push_back(RandomPrimitive());
        return drawing;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }
    Colour AnyColour() { return Palette[Between(0, std::size(Palette) - 1)]; }
    // A rectangle reaching up to margin pixels beyond the surface.
    Rect RandomRect(int low, int margin)
    {
        const int left = Between(low, SurfaceWidth + margin - 1);
        const int top = Between(low, SurfaceHeight + margin - 1);
        return {left, top, Between(left + 1, SurfaceWidth + margin), Between(top + 1, SurfaceHeight + margin)};
    }
    Pen AnyPen() { return {Chance(3) ? PenStyle::Dotted : PenStyle::Solid, Between(1, 4), AnyColour()}; }

    Primitive RandomPrimitive()
    {
        std::ostringstream text;
        switch (Between(0, 5)) {
        case 0: {
            // Straight lines half of the time: they have paths of their own.
            const Pen pen = AnyPen();
            const int x1 = Between(-6, SurfaceWidth + 6);
            const int y1 = Between(-6, SurfaceHeight + 6);
            const int shape = Between(0, 3);
            const int x2 = shape == 0 ? x1 : Between(-6, SurfaceWidth + 6);
            const int y2 = shape == 1 ? y1 : Between(-6, SurfaceHeight + 6);
            text << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") width " << pen.width
                 << (pen.style == PenStyle::Dotted ? " dotted" : " solid");
            return {text.str(), false, [=](DeviceContext& dc) {
                        dc.SelectPen(pen);
                        dc.MoveTo(x1, y1);
                        dc.LineTo(x2, y2);
                    }};
        }
        case 1:
        case 2: {
            // A rectangle, or a fill: a rectangle whose border has the brush's colour.
            const Rect shape = Chance(3) ? Rect{0, 0, Between(1, 3), Between(1, 3)} : RandomRect(-4, 4);
            const Rect at = shape.left == 0 && shape.top == 0
                ? Rect{Between(-2, SurfaceWidth), Between(-2, SurfaceHeight), 0, 0}
                : Rect{shape.left, shape.top, 0, 0};
            const Rect area{at.left, at.top, at.left + shape.Width(), at.top + shape.Height()};
            const Brush brush{AnyColour()};
            const bool fill = Chance(2);
            const Pen pen
                = fill ? Pen{PenStyle::Solid, 1, brush.colour} : Pen{PenStyle::Solid, Between(1, 3), AnyColour()};
            text << (fill ? "fill " : "rectangle ") << area.left << "," << area.top << "," << area.right << ","
                 << area.bottom << " pen width " << pen.width;
            return {text.str(), false, [=](DeviceContext& dc) {
                        dc.SelectPen(pen);
                        dc.SelectBrush(brush);
                        dc.Rectangle(area.left, area.top, area.right, area.bottom);
                    }};
        }
        case 3: {
            const Rect area = RandomRect(-4, 4);
            const int cornerWidth = Between(0, 24);
            const int cornerHeight = Between(0, 24);
            const Pen pen{PenStyle::Solid, 1, AnyColour()};
            const Brush brush{AnyColour()};
            text << "round rectangle " << area.left << "," << area.top << "," << area.right << "," << area.bottom
                 << " corners " << cornerWidth << "x" << cornerHeight;
            return {text.str(), false, [=](DeviceContext& dc) {
                        dc.SelectPen(pen);
                        dc.SelectBrush(brush);
                        dc.RoundRect(area.left, area.top, area.right, area.bottom, cornerWidth, cornerHeight);
                    }};
        }
        case 4: {
            const int width = Between(1, 6);
            const int height = Between(1, 6);
            Bitmap bitmap{width, height, {}};
            for (int i = 0; i < width * height; ++i)
                bitmap.pixels.push_back(AnyColour().Pixel());
            const int x = Between(-6, SurfaceWidth);
            const int y = Between(-6, SurfaceHeight);
            text << "bitmap " << width << "x" << height << " at " << x << "," << y;
            return {text.str(), false, [=](DeviceContext& dc) { dc.CopyBitmap(x, y, bitmap); }};
        }
        default: {
            // Letters with ink left of the pen, below the baseline and above the capitals.
            static const std::string letters = "AgjQy(|_W1 .,fT@";
            std::string words;
            for (int i = Between(1, 6); i > 0; --i)
                words += letters[Between(0, letters.size() - 1)];
            const int x = Between(-12, SurfaceWidth);
            const int y = Between(-12, SurfaceHeight);
            const Colour ink = AnyColour();
            const Colour ground = AnyColour();
            text << "text \"" << words << "\" at " << x << "," << y;
            return {text.str(), true, [=](DeviceContext& dc) {
                        dc.SetTextColour(ink);
                        dc.SetBackgroundColour(ground);
                        dc.TextOut(x, y, words);
                    }};
        }
        }
    }

    std::mt19937 random_;
};

std::string Describe(const Drawing& drawing)
{
    std::ostringstream text;
    text << "clip " << drawing.clip.left << "," << drawing.clip.top << "," << drawing.clip.right << ","
         << drawing.clip.bottom;
    for (const Primitive& primitive : drawing.primitives)
        text << "; " << primitive.description;
    return text.str();
}

Surface BlankSurface(int scale)
{
    Surface surface(SurfaceWidth, SurfaceHeight, scale);
    surface.FillRect(surface.Bounds(), Untouched);
    return surface;
}

// Draws the primitives in order, each through a context of its own over clip.
void DrawThrough(Surface& surface, const Rect& clip, const Drawing& drawing, bool withText)
{
    for (const Primitive& primitive : drawing.primitives) {
        if (primitive.isText && !withText)
            continue;
        DeviceContext dc(surface, clip);
        primitive.draw(dc);
    }
}

// The device pixels of surface that differ from those of expected, counted.
int DifferingPixels(const Surface& surface, const Surface& expected)
{
    int count = 0;
    for (std::size_t i = 0; i < surface.PixelCount(); ++i)
        count += surface.Data()[i] != expected.Data()[i];
    return count;
}

class RasteriserPropertyTest : public StoresTest {
protected:
    // Glyphs are rasterised by the toolkit, which a headless application starts.
    static void SetUpTestSuite()
    {
        struct TextOnly : Application {
            using Application::Application;
            void InitMainWindow() override {}
        };
        static int argc = 1;
        static char name[] = "rasteriser_property_test";
        static char* argv[] = {name, nullptr};
        static TextOnly application("rasteriser_property_test", argc, argv, {.headless = true});
    }
};

TEST_P(RasteriserPropertyTest, EachPrimitiveWritesOnlyInsideTheClipAndTheRectangleItReportsTouched)
{
    const int scale = Scale();
    RandomDrawings drawings(1987u + unsigned(scale));
    for (int n = 0; n < Drawings; ++n) {
        const Drawing drawing = drawings.Next();
        const Rect clip = drawing.clip.Intersected({0, 0, SurfaceWidth, SurfaceHeight});
        for (const Primitive& primitive : drawing.primitives) {
            Surface surface = BlankSurface(scale);
            DeviceContext dc(surface, drawing.clip);
            primitive.draw(dc);
            const Rect touched = dc.Touched();
            EXPECT_TRUE(touched.IsEmpty() || touched.Intersected(clip) == touched)
                << "touched outside the clip: " << Describe(drawing) << " at " << primitive.description;
            int outsideClip = 0;
            int outsideTouched = 0;
            for (int y = 0; y < surface.DeviceHeight(); ++y)
                for (int x = 0; x < surface.DeviceWidth(); ++x) {
                    if (surface.DeviceRow(y)[x] == Untouched.Pixel())
                        continue;
                    const Point logical{x / scale, y / scale};
                    outsideClip += !clip.Contains(logical);
                    outsideTouched += !touched.Contains(logical);
                }
            EXPECT_EQ(outsideClip, 0) << Describe(drawing) << " at " << primitive.description;
            EXPECT_EQ(outsideTouched, 0) << Describe(drawing) << " at " << primitive.description;
        }
    }
}

TEST_P(RasteriserPropertyTest, DrawingThroughTwoHalvesOfTheClipEqualsDrawingThroughTheWhole)
{
    const int scale = Scale();
    RandomDrawings drawings(2026u + unsigned(scale));
    std::mt19937 cuts(7);
    for (int n = 0; n < Drawings; ++n) {
        const Drawing drawing = drawings.Next();
        const Rect clip = drawing.clip.Intersected({0, 0, SurfaceWidth, SurfaceHeight});
        Surface whole = BlankSurface(scale);
        DrawThrough(whole, clip, drawing, true);

        // A clip wholly off the surface is empty, and so are its halves.
        Rect first = clip.IsEmpty() ? Rect{} : clip;
        Rect second = first;
        if (cuts() % 2 == 0)
            first.right = second.left = std::uniform_int_distribution<int>(first.left, first.right)(cuts);
        else
            first.bottom = second.top = std::uniform_int_distribution<int>(first.top, first.bottom)(cuts);
        Surface halves = BlankSurface(scale);
        DrawThrough(halves, first, drawing, true);
        DrawThrough(halves, second, drawing, true);
        EXPECT_EQ(DifferingPixels(halves, whole), 0)
            << Describe(drawing) << "; halves " << first.right << "," << first.bottom;
    }
}

// A text fills the part of its cells inside the clip with the ground and sets the pixels of its
// glyphs' runs of ink inside the clip, whole or cut by the clip on any side, for every character,
// where one character's ink reaches into the next one's cell, where ink reaches above the cell (an
// accented capital) and with long blanks before or after the ink. Every other pixel keeps what it
// held (each one different), the touched rectangle bounds what it set, and the text is noted as
// drawn.
TEST_P(RasteriserPropertyTest, TextSetsItsCellsGroundAndItsGlyphsRunsOfInkInsideTheClip)
{
    constexpr int Width = 320;
    constexpr int Height = 30;
    constexpr Colour Ground{192, 192, 192};
    constexpr Colour Ink{10, 20, 30};
    std::vector<std::string> texts{"jjj", "Wj/qf_", "Tested Time-Period: {12.96%}", "", std::string(40, ' ') + "WWW"};
    // Ink at every place across the drawing layer's runs of 64 pixels, long blanks after it.
    for (int blanks = 0; blanks < 16; ++blanks)
        texts.push_back(std::string(std::size_t(blanks), ' ') + "WWW" + std::string(40, ' '));
    for (int code = 0; code < 256; code += 16) {
        texts.emplace_back();
        for (int next = code; next < code + 16; ++next)
            texts.back() += char(next);
    }
    const Rect clips[] = {{0, 0, Width, Height}, {17, 0, Width, Height}, {0, 0, 43, Height}, {0, 9, Width, Height},
                          {0, 0, Width, 13},     {13, 7, 61, 15},        {0, 0, Width, 5}};
    const int scale = Scale();
    const GlyphSet& set = GlyphsForScale(scale);
    const auto before = [](std::size_t i) { return 0xff000000u | std::uint32_t(i * 2654435761u >> 8); };
    for (const std::string& text : texts)
        for (const Point origin : {Point{10, 5}, Point{-5, 20}})
            for (const Rect& clip : clips) {
                Surface surface(Width, Height, scale);
                const std::size_t stride = std::size_t(surface.Stride());
                for (std::size_t i = 0; i < surface.PixelCount(); ++i)
                    surface.Data()[i] = before(i);
                std::vector<DrawnText> log;
                DeviceContext dc(surface, clip, &log);
                dc.SetBackgroundColour(Ground);
                dc.SetTextColour(Ink);
                dc.TextOut(origin.x, origin.y, text);

                std::vector<std::uint32_t> expected(surface.PixelCount());
                for (std::size_t i = 0; i < expected.size(); ++i)
                    expected[i] = before(i);
                const Rect visible = clip.Intersected(surface.Bounds());
                const auto expect = [&](int x, int y, Colour colour) {
                    if (x >= 0 && y >= 0 && visible.Contains({x / scale, y / scale}))
                        expected[std::size_t(y) * stride + std::size_t(x)] = colour.Pixel();
                };
                // The touched rectangle: the cells, and the box of all their ink, inside the clip.
                const int top = origin.y * scale;
                Rect cells{origin.x * scale, top, origin.x * scale, top + set.height};
                Rect ink;
                for (const unsigned char c : text) {
                    for (int x = cells.right; x < cells.right + set.glyphs[c].advance; ++x)
                        for (int row = 0; row < set.height; ++row)
                            expect(x, top + row, Ground);
                    cells.right += set.glyphs[c].advance;
                }
                int penX = origin.x * scale;
                for (const unsigned char c : text) {
                    for (const InkRun& run : set.glyphs[c].runs) {
                        for (int k = 0; k < run.length; ++k)
                            expect(penX + run.x + k, top + run.row, Ink);
                        ink = ink.United({penX + run.x, top + run.row, penX + run.x + run.length, top + run.row + 1});
                    }
                    penX += set.glyphs[c].advance;
                }
                const Rect deviceClip{visible.left * scale, visible.top * scale, visible.right * scale,
                                      visible.bottom * scale};
                const Rect reach = cells.Intersected(deviceClip).United(ink.Intersected(deviceClip));
                const Rect touched = reach.IsEmpty()
                    ? Rect{}
                    : Rect{reach.left / scale, reach.top / scale, (reach.right + scale - 1) / scale,
                           (reach.bottom + scale - 1) / scale};
                const std::string what = "\"" + text + "\" at " + std::to_string(origin.x) + ","
                    + std::to_string(origin.y) + " clip " + std::to_string(clip.left) + "," + std::to_string(clip.top)
                    + "," + std::to_string(clip.right) + "," + std::to_string(clip.bottom);
                EXPECT_EQ(dc.Touched(), touched) << what;
                ASSERT_EQ(log.size(), 1u) << what;
                EXPECT_TRUE(log[0].x == origin.x && log[0].y == origin.y && log[0].text == text && log[0].colour == Ink
                            && log[0].ground == Ground)
                    << what;
                for (std::size_t i = 0; i < expected.size(); ++i)
                    ASSERT_EQ(surface.Data()[i], expected[i])
                        << what << ", device pixel " << i % stride << "," << i / stride;
            }
}

INSTANTIATE_TEST_SUITE_P(ScalesAndStores, RasteriserPropertyTest,
                         testing::Combine(testing::Values(1, 2, 3), testing::Bool()), ScaleAndStores);

// The same lines drawn through a clip and through each of its pixels as a clip of its own: a
// line more than one pixel long is never wholly inside a one-pixel clip, so the pieces draw it
// the clipped ways, band by band, and the whole clip draws it in place wherever it lies inside.
class LineThroughPixelsTest : public testing::TestWithParam<int> {
protected:
    static constexpr Rect Clip{12, 10, 36, 26};

    // Draws on a blank surface through the whole clip, then on another through each pixel of it,
    // and expects the same pixels and the same touched rectangle.
    void ExpectSameThroughPixels(const std::function<void(DeviceContext&)>& draw, const std::string& what)
    {
        const int scale = GetParam();
        Surface whole = BlankSurface(scale);
        DeviceContext wholeDc(whole, Clip);
        draw(wholeDc);
        Surface pieces = BlankSurface(scale);
        Rect touched;
        for (int y = Clip.top; y < Clip.bottom; ++y)
            for (int x = Clip.left; x < Clip.right; ++x) {
                DeviceContext pixelDc(pieces, {x, y, x + 1, y + 1});
                draw(pixelDc);
                touched = touched.United(pixelDc.Touched());
            }
        EXPECT_EQ(DifferingPixels(whole, pieces), 0) << what;
        EXPECT_EQ(wholeDc.Touched(), touched) << what;
    }
};

// Every direction of lines 1 to 3 pixels along each axis, and longer ones of each octant, with
// pens 1 to 4 wide, from the clip's corners, the middles of its edges (so that they run along
// the edges, or leave the clip at once) and its inside.
TEST_P(LineThroughPixelsTest, ASolidLineIsTheSameInPlaceAsBandByBand)
{
    std::vector<Point> moves;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            if (dx != 0 || dy != 0)
                moves.push_back({dx, dy});
    for (const Point move : {Point{9, 2}, Point{4, 9}, Point{-11, 3}, Point{-2, 7}, Point{-8, -5}, Point{-1, -10},
                             Point{10, -4}, Point{6, -6}})
        moves.push_back(move);
    const Point starts[] = {{12, 10}, {35, 25}, {12, 25}, {35, 10}, {12, 18}, {35, 17},
                            {23, 10}, {24, 25}, {23, 17}, {11, 17}, {24, 26}};
    for (int width = 1; width <= 4; ++width)
        for (const Point from : starts)
            for (const Point move : moves) {
                const Point to{from.x + move.x, from.y + move.y};
                ExpectSameThroughPixels(
                    [&](DeviceContext& dc) {
                        dc.SelectPen({PenStyle::Solid, width, Palette[2]});
                        dc.MoveTo(from.x, from.y);
                        dc.LineTo(to.x, to.y);
                    },
                    "width " + std::to_string(width) + " from " + std::to_string(from.x) + "," + std::to_string(from.y)
                        + " to " + std::to_string(to.x) + "," + std::to_string(to.y));
            }
}

// A polyline is its lines drawn one after another, with the steps the trend line takes, a line
// of no length, straight ones and one that leaves the clip and comes back.
TEST_P(LineThroughPixelsTest, APolylineIsItsLinesOneAfterAnother)
{
    const std::vector<Point> points{{14, 13}, {15, 14}, {16, 8},  {17, 9},  {17, 9},  {25, 9},  {25, 20},
                                    {26, 21}, {27, 15}, {40, 22}, {30, 24}, {20, 23}, {34, 12}, {13, 24}};
    for (int width = 1; width <= 4; ++width) {
        const Pen pen{PenStyle::Solid, width, Palette[4]};
        Surface lines = BlankSurface(GetParam());
        DeviceContext linesDc(lines, Clip);
        linesDc.SelectPen(pen);
        linesDc.MoveTo(13, 12);
        for (const Point point : points)
            linesDc.LineTo(point.x, point.y);
        Surface polyline = BlankSurface(GetParam());
        DeviceContext polylineDc(polyline, Clip);
        polylineDc.SelectPen(pen);
        polylineDc.MoveTo(13, 12);
        polylineDc.PolylineTo(points);
        EXPECT_EQ(DifferingPixels(polyline, lines), 0) << "width " << width;
        EXPECT_EQ(polylineDc.Touched(), linesDc.Touched()) << "width " << width;
        EXPECT_EQ(polylineDc.CurrentPosition(), points.back()) << "width " << width;
        ExpectSameThroughPixels(
            [&](DeviceContext& dc) {
                dc.SelectPen(pen);
                dc.MoveTo(13, 12);
                dc.PolylineTo(points);
            },
            "polyline width " + std::to_string(width));
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, LineThroughPixelsTest, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "Scale" + std::to_string(info.param); });

TEST(RasteriserScaleTest, AtScaleTwoEveryPrimitiveButTextIsTheScaleOnePictureBlownUp)
{
    RandomDrawings drawings(54u);
    for (int n = 0; n < Drawings; ++n) {
        const Drawing drawing = drawings.Next();
        Surface single = BlankSurface(1);
        DrawThrough(single, drawing.clip, drawing, false);
        Surface blownUp = BlankSurface(2);
        for (int y = 0; y < blownUp.DeviceHeight(); ++y)
            for (int x = 0; x < blownUp.DeviceWidth(); ++x)
                blownUp.DeviceRow(y)[x] = single.DeviceRow(y / 2)[x / 2];
        Surface twice = BlankSurface(2);
        DrawThrough(twice, drawing.clip, drawing, false);
        EXPECT_EQ(DifferingPixels(twice, blownUp), 0) << Describe(drawing);
    }
}

}  // namespace
