// Pixels of the drawing layer: the device-context rules the views' coordinates rely on.

#include "platform/graphics.h"

#include "support/case_names.h"
#include "support/stores.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// Ink and Fill differ from each other and from the white ground, so counting one colour tells a
// border, an inside and an undrawn pixel apart.
constexpr Colour Ink{10, 20, 30};
constexpr Colour Fill{200, 100, 50};

class GraphicsTest : public testing::Test {
protected:
    // Has to stay above dc: members are built in the order they are declared, and dc is given this
    // surface and its bounds. The fixture is built anew for each test, so no drawing carries over.
    Surface surface{64, 48};
    DeviceContext dc{surface, surface.Bounds()};

    // Counts in logical pixels and leaves out the area's right column and bottom row: {40, 5, 41,
    // 30} is column 40, rows 5 to 29. An empty area gives 0.
    int CountInk(const Rect& area, Colour colour = Ink)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += surface.PixelAt(x, y) == colour;
        return count;
    }
};

// Other tests lean on these defaults: the state saver test expects the white brush and white
// background to come back, and the rounded box of the deferred erase cases selects neither pen nor
// brush.
TEST_F(GraphicsTest, ANewContextHasTheOldDefaults)
{
    EXPECT_EQ(dc.CurrentPen(), (Pen{PenStyle::Solid, 1, Black}));
    EXPECT_EQ(dc.CurrentBrush(), Brush{White});
    EXPECT_EQ(dc.TextColour(), Black);
    EXPECT_EQ(dc.BackgroundColour(), White);
}

TEST_F(GraphicsTest, ALineLeavesOutItsEndPoint)
{
    dc.SelectPen({PenStyle::Solid, 1, Ink});
    dc.MoveTo(40, 5);
    dc.LineTo(40, 30);
    EXPECT_EQ(CountInk({40, 5, 41, 30}), 25);  // rows 5..29
    EXPECT_NE(surface.PixelAt(40, 30), Ink);
    EXPECT_NE(surface.PixelAt(40, 4), Ink);
    // The same count over the whole surface as in the one column shows that nothing was set beside
    // the line.
    EXPECT_EQ(CountInk(surface.Bounds()), 25);
    // The position is the end point although that pixel is not drawn, so a following line starts
    // there and sets it.
    EXPECT_EQ(dc.CurrentPosition(), (Point{40, 30}));
}

// A line drawn with a pen given for it is the line that pen draws selected, straight or slanted,
// solid or dotted, whole or cut by the clip; the pen selected stays, the position moves to its end.
TEST(LineWithAPenTest, DrawsWhatThePenDrawsSelectedAndLeavesTheSelectedOne)
{
    // Differs from each case's pen in colour, so a line drawn with the selected pen by mistake
    // shows up in the pixels.
    const Pen selected{PenStyle::Solid, 2, Fill};
    struct Case {
        Pen pen;
        Point from;
        Point to;
    };
    // The first four lines start and end inside the clip. The last one is cut: it runs to x 70,
    // past the clip's right edge at 60 and the surface's at 64.
    for (const Case& c :
         {Case{{PenStyle::Solid, 1, Ink}, {3, 4}, {3, 9}}, Case{{PenStyle::Solid, 3, Ink}, {2, 2}, {30, 17}},
          Case{{PenStyle::Dotted, 1, Ink}, {40, 6}, {5, 6}}, Case{{PenStyle::Dotted, 2, Ink}, {6, 30}, {20, 3}},
          Case{{PenStyle::Solid, 4, Ink}, {50, 40}, {70, 30}}}) {
        Surface given(64, 48);
        DeviceContext givenDc(given, {1, 1, 60, 45});
        givenDc.SelectPen(selected);
        givenDc.Line(c.from, c.to, c.pen);
        Surface selecting(64, 48);
        DeviceContext selectingDc(selecting, {1, 1, 60, 45});
        selectingDc.SelectPen(c.pen);
        selectingDc.MoveTo(c.from.x, c.from.y);
        selectingDc.LineTo(c.to.x, c.to.y);
        const std::string what = "from " + std::to_string(c.from.x) + "," + std::to_string(c.from.y);
        int differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                differing += given.PixelAt(x, y) != selecting.PixelAt(x, y);
        EXPECT_EQ(differing, 0) << what;
        // Two surfaces on which nothing was drawn would agree as well; this makes sure that a line
        // was there to compare.
        EXPECT_FALSE(givenDc.Touched().IsEmpty()) << what;
        EXPECT_EQ(givenDc.Touched(), selectingDc.Touched()) << what;
        EXPECT_EQ(givenDc.CurrentPen(), selected) << what;
        EXPECT_EQ(givenDc.CurrentPosition(), c.to) << what;
    }
}

TEST_F(GraphicsTest, ConsecutiveLinesNeverDrawASharedPointTwiceAndCloseTheirCorners)
{
    dc.SelectPen({PenStyle::Solid, 1, Ink});
    dc.MoveTo(2, 2);
    dc.LineTo(12, 2);
    dc.LineTo(12, 8);
    dc.LineTo(2, 8);
    dc.LineTo(2, 2);
    // Each line leaves out its end, which the next one sets as its start: 10 + 6 + 10 + 6 = 32
    // pixels. A corner left open would make it fewer.
    EXPECT_EQ(CountInk(surface.Bounds()), 2 * 10 + 2 * 6);
    // The end of the second line, set only because the third one starts on it.
    EXPECT_EQ(surface.PixelAt(12, 8), Ink);
}

TEST_F(GraphicsTest, AWidePenCoversABandCentredOnThePath)
{
    struct Case {
        int width;
        int firstRow;
        int lastRow;
    };
    // A pen of width w on row 10 covers rows 10 - (w - 1) / 2 to 10 + w / 2 in whole numbers, so
    // an even pen has its extra row below: width 4 gives 9 to 12.
    for (const Case& c : {Case{1, 10, 10}, Case{2, 10, 11}, Case{3, 9, 11}, Case{4, 9, 12}, Case{5, 8, 12}}) {
        Surface band(64, 48);
        DeviceContext bandDc(band, band.Bounds());
        bandDc.SelectPen({PenStyle::Solid, c.width, Ink});
        bandDc.MoveTo(5, 10);
        bandDc.LineTo(30, 10);
        // Column 17 lies well between the ends at 5 and 30, so only the thickness of the band
        // decides which rows are set.
        for (int y = 0; y < 48; ++y)
            EXPECT_EQ(band.PixelAt(17, y) == Ink, y >= c.firstRow && y <= c.lastRow)
                << "width " << c.width << " row " << y;
        // A wide pen does not lengthen the line: the end point stays out and the start is set at
        // each width, just as with a pen of width 1.
        EXPECT_NE(band.PixelAt(30, 10), Ink) << "width " << c.width;
        EXPECT_EQ(band.PixelAt(5, 10), Ink) << "width " << c.width;
    }
}

TEST_F(GraphicsTest, ADottedPenLeavesThePixelsBetweenItsDotsUntouched)
{
    dc.SelectPen({PenStyle::Dotted, 1, Ink});
    dc.MoveTo(0, 3);
    dc.LineTo(20, 3);
    // The dots are at x 0, 2, ... 18, ten of the twenty pixels; the ten odd ones keep the
    // surface's white.
    EXPECT_EQ(CountInk({0, 3, 20, 4}), 10);
    EXPECT_EQ(CountInk({0, 3, 20, 4}, White), 10);
}

// A thin dotted line, straight, in each direction, of every length and start, whole or cut by the
// clip on either side, at one, two and three device pixels a pixel: exactly its dots inside the
// clip are set, every other pixel keeps what it held (each one different), and the touched
// rectangle bounds those dots.
using DottedLineTest = StoresTest;

TEST_P(DottedLineTest, SetsEachSecondPixelInsideTheClipAndNothingElse)
{
    constexpr int Width = 40;
    constexpr int Height = 24;
    const int scale = Scale();
    const Point directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // The whole surface, a cut on the left, on the right, on each side, above and below. The last
    // clip ends at row 9, above the starting rows 10, 11 and 13, so a horizontal line leaves
    // nothing in it.
    const Rect clips[] = {{0, 0, Width, Height}, {9, 0, Width, Height},  {0, 0, 22, Height},
                          {13, 7, 20, 16},       {0, 12, Width, Height}, {0, 0, Width, 9}};
    // The lengths take lines beyond the surface too: from x 30 to the right, a length of 37 ends
    // at 67 where the surface has 40 columns.
    for (const Point direction : directions)
        for (const Point from : {Point{8, 11}, Point{21, 10}, Point{30, 13}})
            for (int length = 1; length <= 37; ++length)
                for (const Rect& clip : clips) {
                    Surface surface(Width, Height, scale);
                    const int stride = surface.Stride();
                    // The product wraps at 32 bits and is shifted right by 8, which empties the
                    // top byte for the 0xff put there. The value depends on the index alone, so
                    // the check below can compute it again instead of keeping a copy.
                    const auto before = [](int i) { return 0xff000000u | std::uint32_t(i * 2654435761u >> 8); };
                    // Goes by stride, not by width, so that the padding at the end of the rows
                    // gets known values as well.
                    for (int i = 0; i < stride * surface.DeviceHeight(); ++i)
                        surface.Data()[i] = before(i);
                    DeviceContext dc(surface, clip);
                    dc.SelectPen({PenStyle::Dotted, 1, Ink});
                    dc.MoveTo(from.x, from.y);
                    dc.LineTo(from.x + length * direction.x, from.y + length * direction.y);

                    // One flag for each logical pixel, worked out here without the drawing layer,
                    // so the two can be compared.
                    std::vector<bool> dot(std::size_t(Width * Height));
                    Rect dots;
                    // Dots are counted from the start of the line, not from the edge of the clip:
                    // from x 8 to the right they fall on 8, 10, 12, so a clip starting at 9 shows
                    // 10 first. Counting from the clip would shift the pattern whenever only a
                    // part is redrawn.
                    for (int i = 0; i < length; i += 2) {
                        const Point at{from.x + i * direction.x, from.y + i * direction.y};
                        if (clip.Contains(at)) {
                            dot[std::size_t(at.y * Width + at.x)] = true;
                            // dots starts out empty. The expectation needs United to take an empty
                            // rectangle as nothing; counted as the point 0,0 it would stretch the
                            // box to the surface's corner.
                            dots = dots.United({at.x, at.y, at.x + 1, at.y + 1});
                        }
                    }
                    const std::string what = "from " + std::to_string(from.x) + "," + std::to_string(from.y) + " by "
                        + std::to_string(direction.x) + "," + std::to_string(direction.y) + " length "
                        + std::to_string(length) + " clip " + std::to_string(clip.left) + "," + std::to_string(clip.top)
                        + "," + std::to_string(clip.right) + "," + std::to_string(clip.bottom);
                    // When no dot falls inside the clip, dots is still empty, and the context must
                    // report an empty rectangle too.
                    EXPECT_EQ(dc.Touched(), dots) << what;
                    // The rows' padding included, which nothing draws on.
                    for (int i = 0; i < stride * surface.DeviceHeight(); ++i) {
                        const int x = i % stride;
                        const int y = i / stride;
                        // The width test has to come first. In the padding, x / scale can reach
                        // Width, and the index would then read the first flag of the next row, or
                        // run past the vector on the last one.
                        const bool isDot = x < surface.DeviceWidth() && dot[std::size_t(y / scale * Width + x / scale)];
                        // An ASSERT leaves the test at the first wrong pixel; an EXPECT here could
                        // report thousands of them for a single fault.
                        ASSERT_EQ(surface.Data()[i], isDot ? Ink.Pixel() : before(i))
                            << what << ", device pixel " << x << "," << y;
                    }
                }
}

// Three scales with both values of the flag: the whole test body runs six times.
INSTANTIATE_TEST_SUITE_P(ScalesAndStores, DottedLineTest, testing::Combine(testing::Values(1, 2, 3), testing::Bool()),
                         ScaleAndStores);

TEST_F(GraphicsTest, SlantedLinesRunFromStartToJustBeforeTheEnd)
{
    dc.SelectPen({PenStyle::Solid, 1, Ink});
    dc.MoveTo(0, 0);
    dc.LineTo(10, 5);
    EXPECT_EQ(surface.PixelAt(0, 0), Ink);
    EXPECT_NE(surface.PixelAt(10, 5), Ink);
    // The line is wider than it is tall, so each of the columns 0 to 9 gets one pixel while the
    // row advances 5 times in all.
    EXPECT_EQ(CountInk(surface.Bounds()), 10);  // one pixel per column
}

TEST_F(GraphicsTest, ARectangleFillsItsInsideAndKeepsRightAndBottomOutside)
{
    dc.SelectPen({PenStyle::Solid, 1, Ink});
    dc.SelectBrush({Fill});
    dc.Rectangle(10, 10, 20, 16);
    // The border is two rows of 10 and, between them, two columns of 4, which makes 28. With the 8
    // by 4 inside that is 60, the full 10 by 6 box.
    EXPECT_EQ(CountInk(surface.Bounds()), 2 * 10 + 2 * 4);
    EXPECT_EQ(CountInk(surface.Bounds(), Fill), 8 * 4);
    EXPECT_EQ(surface.PixelAt(19, 15), Ink);
    EXPECT_EQ(surface.PixelAt(20, 15), White);
    EXPECT_EQ(surface.PixelAt(19, 16), White);
}

TEST_F(GraphicsTest, AWideRectangleBorderReachesOutsideByHalfItsWidth)
{
    dc.SelectPen({PenStyle::Solid, 3, Ink});
    dc.SelectBrush({Fill});
    // The border is centred on the box's outermost pixels, 10 and 19, so 3 wide it covers 9 to 11
    // and 18 to 20, and the inside starts at 12.
    dc.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(surface.PixelAt(9, 9), Ink);  // one outside the corner
    EXPECT_EQ(surface.PixelAt(20, 20), Ink);
    EXPECT_EQ(surface.PixelAt(8, 15), White);
    EXPECT_EQ(surface.PixelAt(11, 15), Ink);  // one inside
    EXPECT_EQ(surface.PixelAt(12, 15), Fill);
}

// A filled rectangle is what a rectangle with pen and brush of its colour draws, inside the
// clip, at every scale, and it notes the same area as drawn.
TEST(FillRectTest, DrawsWhatARectangleOfItsColourDraws)
{
    const Rect clip{6, 5, 58, 41};
    // In turn: one and two pixels wide, wholly inside the clip, covering it, cut at its right and
    // bottom, its very last pixel, without any width, and wholly outside.
    const Rect boxes[] = {{10, 10, 11, 15}, {20, 20, 22, 25}, {12, 8, 40, 30},  {1, 1, 63, 47},
                          {50, 30, 60, 45}, {57, 40, 58, 41}, {30, 30, 30, 35}, {59, 42, 63, 47}};
    for (const int scale : {1, 2})
        for (const Rect& box : boxes) {
            Surface filled(64, 48, scale);
            Surface drawn(64, 48, scale);
            DeviceContext fill(filled, clip);
            DeviceContext rectangle(drawn, clip);
            fill.FillRect(box, Ink);
            // Takes pen and brush as arguments. The border has the colour of the inside, so the
            // box comes out as one plain block.
            rectangle.Rectangle(box, {PenStyle::Solid, 1, Ink}, {Ink});
            const std::string what = std::to_string(box.left) + "," + std::to_string(box.top) + ","
                + std::to_string(box.right) + "," + std::to_string(box.bottom) + " at scale " + std::to_string(scale);
            EXPECT_EQ(fill.Touched(), rectangle.Touched()) << what;
            for (std::size_t i = 0; i < filled.PixelCount(); ++i)
                ASSERT_EQ(filled.Data()[i], drawn.Data()[i]) << what << ", pixel " << i;
        }
}

// Blocks narrow and wide, short and tall, each side of where the layer turns from one kind of
// store to another, set exactly their pixels inside the clip and note them as touched, whichever
// stores set them. Every device pixel is checked, the rows' padding included.
using FillBlockTest = StoresTest;

TEST_P(FillBlockTest, SetsExactlyItsPixelsInsideTheClip)
{
    constexpr int Width = 560;
    constexpr int Height = 44;
    const int scale = Scale();
    // The second clip cuts the top row of each box, as they start at row 2, and the first six
    // columns of those starting at 0. Boxes up to 4 wide from there lie wholly outside it.
    const Rect clips[] = {{0, 0, Width, Height}, {6, 3, 540, 41}};
    // Device pixels count here, so the scale matters: 171 at scale 3 makes 513 and 256 at scale 2
    // makes 512. If the layer's turning points move, these widths and heights have to move with
    // them.
    for (const int width : {1, 2, 3, 4, 13, 171, 256, 511, 512, 513, 528})
        for (const int height : {1, 5, 6, 8, 15, 16, 39})
            for (const int left : {0, 7})
                for (const Rect& clip : clips) {
                    Surface surface(Width, Height, scale);
                    // The index is a size_t here, so the product may be wider than 32 bits. The
                    // extra bits can only reach the top byte, which is set to 0xff anyway.
                    const auto before = [](std::size_t i) { return 0xff000000u | std::uint32_t(i * 2654435761u >> 8); };
                    for (std::size_t i = 0; i < surface.PixelCount(); ++i)
                        surface.Data()[i] = before(i);
                    const Rect box{left, 2, left + width, 2 + height};
                    DeviceContext dc(surface, clip);
                    dc.FillRect(box, Ink);

                    // Boxes that miss the clip can intersect to an empty rectangle with leftover
                    // coordinates. Replacing it by Rect{} gives the one form that Touched() is
                    // compared with.
                    const Rect inside = box.Intersected(clip).IsEmpty() ? Rect{} : box.Intersected(clip);
                    const std::string what = "width " + std::to_string(width) + " height " + std::to_string(height)
                        + " left " + std::to_string(left) + " clip " + std::to_string(clip.left);
                    EXPECT_EQ(dc.Touched(), inside) << what;
                    for (std::size_t i = 0; i < surface.PixelCount(); ++i) {
                        const int x = int(i % std::size_t(surface.Stride()));
                        const int y = int(i / std::size_t(surface.Stride()));
                        // Whole-number division takes a device pixel to its logical one: at scale
                        // 3, device columns 6 to 8 are column 2. The width test keeps the padding
                        // out.
                        const bool set = x < surface.DeviceWidth() && inside.Contains({x / scale, y / scale});
                        ASSERT_EQ(surface.Data()[i], set ? Ink.Pixel() : before(i))
                            << what << ", device pixel " << x << "," << y;
                    }
                }
}

INSTANTIATE_TEST_SUITE_P(ScalesAndStores, FillBlockTest, testing::Combine(testing::Values(1, 2, 3), testing::Bool()),
                         ScaleAndStores);

TEST_F(GraphicsTest, ARoundedRectangleLeavesItsCornersOut)
{
    dc.SelectPen({PenStyle::Solid, 1, Ink});
    dc.SelectBrush({Ink});
    // The last two numbers are the size of the corners. The corner pixels stay white, while the
    // middle of the top and left edges is still reached.
    dc.RoundRect(0, 0, 40, 30, 20, 20);
    EXPECT_EQ(surface.PixelAt(0, 0), White);
    EXPECT_EQ(surface.PixelAt(39, 29), White);
    EXPECT_EQ(surface.PixelAt(20, 0), Ink);
    EXPECT_EQ(surface.PixelAt(0, 15), Ink);
    EXPECT_EQ(surface.PixelAt(20, 15), Ink);
    EXPECT_EQ(surface.PixelAt(40, 15), White);
}

TEST_F(GraphicsTest, DrawingOutsideTheClipChangesNothing)
{
    DeviceContext clipped(surface, {10, 10, 20, 20});
    clipped.SelectPen({PenStyle::Solid, 1, Ink});
    clipped.MoveTo(0, 15);
    clipped.LineTo(64, 15);
    EXPECT_EQ(CountInk(surface.Bounds()), 10);
    // What is reported is the part that was drawn, columns 10 to 19 of row 15, not the 64 columns
    // asked for.
    EXPECT_EQ(clipped.Touched(), (Rect{10, 15, 20, 16}));
}

TEST_F(GraphicsTest, TheStateSaverPutsThePenBrushAndTextColoursBack)
{
    // Not the default pen: a saver that merely reset the context to its defaults would fail the
    // checks below.
    const Pen original{PenStyle::Solid, 2, Fill};
    dc.SelectPen(original);
    dc.SetTextColour(Fill);
    {
        // Restores when it goes out of scope, which is why the changes sit in a block of their
        // own.
        DrawingStateSaver saved(dc);
        dc.SelectPen({PenStyle::Dotted, 1, Ink});
        dc.SelectBrush({Ink});
        dc.SetTextColour(Ink);
        dc.SetBackgroundColour(Ink);
        dc.MoveTo(3, 4);
        // Makes sure the changes took hold; otherwise the checks after the block would pass with
        // nothing to restore.
        EXPECT_EQ(dc.CurrentPen().style, PenStyle::Dotted);
        EXPECT_EQ(dc.CurrentBrush(), Brush{Ink});
    }
    EXPECT_EQ(dc.CurrentPen(), original);
    EXPECT_EQ(dc.CurrentBrush(), Brush{White});
    EXPECT_EQ(dc.TextColour(), Fill);
    EXPECT_EQ(dc.BackgroundColour(), White);
    // Lines go on from where the drawing left off.
    EXPECT_EQ(dc.CurrentPosition(), (Point{3, 4}));
}

TEST_F(GraphicsTest, ABitmapIsCopiedUnchanged)
{
    // The pixels go row by row from the top left, so the third one lands at 5,7. A copy mirrored
    // sideways or upside down would swap the two colours.
    Bitmap bitmap{2, 2, {Ink.Pixel(), Fill.Pixel(), Fill.Pixel(), Ink.Pixel()}};
    dc.CopyBitmap(5, 6, bitmap);
    EXPECT_EQ(surface.PixelAt(5, 6), Ink);
    EXPECT_EQ(surface.PixelAt(6, 6), Fill);
    EXPECT_EQ(surface.PixelAt(5, 7), Fill);
    EXPECT_EQ(surface.PixelAt(6, 7), Ink);
    EXPECT_EQ(CountInk(surface.Bounds()), 2);
}

// An erase that waits for the first drawing, and leaves out what that drawing covers, must give
// the pixels of an erase done first: the surfaces start with a pattern that an erase left out by
// mistake would show.
struct DeferredEraseCase {
    // Also becomes the test's name, through NameOfPhrase, so it has to be different for each case.
    const char* name;
    // Called twice, on two surfaces, so it must draw the same each time and keep nothing between
    // the calls.
    std::function<void(DeviceContext&)> draw;
};

// GoogleTest finds this by its argument type and prints the case by its name; without it the
// struct would show up as raw bytes.
void PrintTo(const DeferredEraseCase& erase, std::ostream* out) { *out << erase.name; }

class DeferredEraseTest : public testing::TestWithParam<DeferredEraseCase> {};

TEST_P(DeferredEraseTest, GivesThePixelsOfAnEraseDoneFirst)
{
    // Smaller than the surface on each side, so the comparison also covers stripes outside the
    // clip, which an erase must leave alone.
    const Rect clip{6, 5, 58, 41};
    constexpr Colour Background{192, 192, 192};
    auto patterned = [] {
        Surface surface(64, 48);
        for (int y = 0; y < 48; ++y)
            surface.FillRect({0, y, 64, y + 1}, y % 2 ? Ink : Fill);
        return surface;
    };
    Surface erasedFirst = patterned();
    // The reference: the whole clip is erased on the surface itself, before there is a context.
    erasedFirst.FillRect(clip, Background);
    {
        DeviceContext dc(erasedFirst, clip);
        GetParam().draw(dc);
    }
    Surface deferred = patterned();
    {
        DeviceContext dc(deferred, clip);
        // Has to come before the drawing, which is what decides how much of the erase can be left
        // out.
        dc.EraseBeforeDrawing(Background);
        GetParam().draw(dc);
        // Brings the part of the erase that is still due. In the case that draws nothing, this
        // call has to erase the whole clip.
        dc.FinishErase();
    }
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(deferred.PixelAt(x, y), erasedFirst.PixelAt(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    FirstDrawings, DeferredEraseTest,
    testing::Values(DeferredEraseCase{"nothing", [](DeviceContext&) {}},
                    DeferredEraseCase{"a box inside the clip",
                                      [](DeviceContext& dc) {
                                          dc.SelectPen({PenStyle::Solid, 3, Ink});
                                          dc.Rectangle(10, 9, 40, 30);
                                      }},
                    DeferredEraseCase{"a box past the clip with an even pen",
                                      [](DeviceContext& dc) {
                                          dc.SelectPen({PenStyle::Solid, 4, Ink});
                                          // The 4 wide border lies on 0 to 3 and 61 to 64 across,
                                          // so the clip, 6 to 57, is wholly within the white
                                          // inside and no background may show.
                                          dc.Rectangle(1, 1, 63, 47);
                                      }},
                    DeferredEraseCase{"a mark without an inside, then a line",
                                      [](DeviceContext& dc) {
                                          dc.SelectPen({PenStyle::Solid, 2, Ink});
                                          // Two pixels square under a pen 2 wide: the borders, on
                                          // 20 to 21 and 21 to 22, overlap and leave no inside.
                                          // The line after it lies apart, and a late erase must
                                          // not wipe it.
                                          dc.Rectangle(20, 20, 22, 22);
                                          dc.MoveTo(7, 35);
                                          dc.LineTo(50, 35);
                                      }},
                    DeferredEraseCase{"a box outside the clip",
                                      [](DeviceContext& dc) {
                                          dc.SelectPen({PenStyle::Solid, 1, Ink});
                                          // Starts at 59,42 where the clip ends at 58,41: a first
                                          // drawing that covers nothing, after which the clip must
                                          // still be erased in full.
                                          dc.Rectangle(59, 42, 63, 47);
                                      }},
                    DeferredEraseCase{"a dotted line, then a box",
                                      [](DeviceContext& dc) {
                                          // The gaps between the dots must show the erased
                                          // background, not the stripes. The pen stays selected
                                          // for the box, which then covers the line from x 10 on.
                                          dc.SelectPen({PenStyle::Dotted, 1, Ink});
                                          dc.MoveTo(8, 12);
                                          dc.LineTo(50, 12);
                                          dc.Rectangle(10, 10, 50, 38);
                                      }},
                    DeferredEraseCase{"a filled box across the clip",
                                      [](DeviceContext& dc) {
                                          // Passes the clip's top at 5 and its right at 58. Only
                                          // columns 20 to 57 of rows 5 to 29 are covered, and the
                                          // rest is left to the erase.
                                          dc.FillRect({20, 2, 60, 30}, Ink);
                                      }},
                    DeferredEraseCase{"a rounded box", [](DeviceContext& dc) { dc.RoundRect(8, 8, 50, 38, 12, 12); }},
                    DeferredEraseCase{"a bitmap",
                                      [](DeviceContext& dc) {
                                          dc.CopyBitmap(30, 20, Bitmap{2, 1, {Ink.Pixel(), Fill.Pixel()}});
                                      }}),
    [](const testing::TestParamInfo<DeferredEraseCase>& info) { return NameOfPhrase(info.param.name); });

TEST(ScaledSurfaceTest, EachLogicalPixelIsABlockOfDevicePixels)
{
    Surface surface(16, 16, 2);
    DeviceContext dc(surface, surface.Bounds());
    dc.SelectPen({PenStyle::Solid, 1, Ink});
    dc.MoveTo(3, 4);
    dc.LineTo(3, 6);
    const std::uint32_t* pixels = surface.Data();
    const int stride = surface.Stride();
    // The line sets logical pixels 3,4 and 3,5, which at scale 2 are device columns 6 and 7, rows
    // 8 to 11. The loop runs over the stride, so ink in the padding would fail too.
    for (int y = 0; y < surface.DeviceHeight(); ++y)
        for (int x = 0; x < stride; ++x)
            EXPECT_EQ(pixels[y * stride + x] == Ink.Pixel(), x >= 6 && x < 8 && y >= 8 && y < 12) << x << "," << y;
}

}  // namespace

namespace {

// The high-contrast palette: each colour a text may have, on the grounds texts stand on, made
// legible in its own hue; a legible one and the usual palette left alone.
TEST(HighContrastTest, EveryTextColourIsMadeLegibleInItsOwnHue)
{
    const Colour colours[]
        = {{255, 0, 0},   {127, 0, 0},   {255, 255, 0},   {0, 0, 255},     {0, 0, 127}, {0, 127, 0},
           {127, 0, 127}, {255, 0, 255}, {127, 0, 255},   {127, 127, 127}, {0, 255, 0}, {0, 255, 255},
           {255, 127, 0}, {0, 0, 0},     {255, 255, 255}, {192, 192, 192}};
    const Colour grounds[] = {{192, 192, 192}, {255, 255, 255}, {0, 0, 0}, {0, 0, 128}};
    for (const Colour ground : grounds)
        for (const Colour colour : colours) {
            const Colour legible = LegibleOn(colour, ground);
            const std::string what = std::to_string(colour.red) + "," + std::to_string(colour.green) + ","
                + std::to_string(colour.blue) + " on " + std::to_string(ground.red);
            EXPECT_GE(ContrastRatio(legible, ground), 4.5) << what;
            // A colour that is legible already must come back exactly as it was, after which there
            // is no changed hue to check.
            if (ContrastRatio(colour, ground) >= 4.5) {
                EXPECT_EQ(legible, colour) << what;
                continue;
            }
            // Its hue: the channels keep their order, and those without light stay without (on a
            // light ground), those at full light stay full (on a dark one).
            const auto order = [](Colour c) {
                return std::array{c.red >= c.green, c.green >= c.blue, c.red >= c.blue};
            };
            EXPECT_EQ(order(legible), order(colour)) << what;
            // The ground counts as light when black stands out from it more than white does:
            // 192,192,192 is light, 0,0,128 is dark. Texts get darker on the one and brighter on
            // the other, so a channel at 0, or at 255, has nowhere further to go.
            const bool lightGround = ContrastRatio(ground, {0, 0, 0}) > ContrastRatio(ground, {255, 255, 255});
            // Pointers to members let one loop check the three channels of both colours.
            for (const auto channel : {&Colour::red, &Colour::green, &Colour::blue})
                if (colour.*channel == (lightGround ? 0 : 255)) {
                    EXPECT_EQ(legible.*channel, colour.*channel) << what;
                }
        }
    // Far below the 4.5 asked for above, so yellow on this grey is one of the pairs that has to be
    // changed.
    EXPECT_NEAR(ContrastRatio({255, 255, 0}, {192, 192, 192}), 1.7, 0.05);  // the usual key values
    // The largest ratio there is: (1 + 0.05) / (0 + 0.05), from the luminances of white and black.
    EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21, 1e-9);
}

}  // namespace
