#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The drawing layer: retained surfaces, pens, brushes, bitmaps and device contexts.
// Pixels follow the old device-context rules the views were laid out for: no anti-aliasing,
// a line's end point is not drawn, a rectangle's right and bottom edges lie just outside it,
// and text is drawn opaque, its cells first filled with the background colour.

enum class PenStyle { Solid, Dotted };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Colour colour = Black;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Colour colour = White;
    bool operator==(const Brush&) const = default;
};

// A picture held in memory, 0xffRRGGBB per pixel.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool IsEmpty() const { return pixels.empty(); }
};

// The retained picture of one window's client area. Logical pixels; with a scale above 1
// (a high-density screen) each logical pixel is scale by scale device pixels and text is
// rasterised at the device resolution.
class Surface {
public:
    Surface(int width, int height, int scale = 1);
    // A surface of that size that holds no pixels until it is given them (HoldPixels).
    static Surface WithoutPixels(int width, int height, int scale);
    // The pixels of a surface that goes are kept for the next one of their size: a window that
    // opens takes over those of one that closed, rather than the heap's fresh pages, and a long
    // session holds no more of them than its most windows at once.
    ~Surface();
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
    Surface(Surface&& other) noexcept = default;
    Surface& operator=(Surface&& other) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Scale() const { return scale_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }

    // A surface without pixels keeps its size and scale, draws nothing and reads as outside.
    bool HoldsPixels() const { return !pixels_.empty(); }
    // Gives the pixels up, kept for the next surface of their size.
    void ReleasePixels();
    // Takes pixels again, white, when it holds none.
    void HoldPixels();

    Colour PixelAt(int x, int y) const;
    const std::uint32_t* Data() const { return pixels_.data(); }
    std::uint32_t* Data() { return pixels_.data(); }
    int DeviceWidth() const { return width_ * scale_; }
    int DeviceHeight() const { return height_ * scale_; }
    // The pixels of one 64-byte cache line.
    static constexpr int LinePixels = 64 / sizeof(std::uint32_t);
    // Pixels from the start of one device row to the next: the device width, padded to an odd
    // number of cache lines, so that every row lies alike in its lines. Rows of an even number of
    // lines (640 pixels are 40) put a column's pixels in a few of the caches' sets, and a tall bar
    // drawn down them keeps evicting itself; spread over all the sets, it costs a third less.
    int Stride() const { return ((DeviceWidth() + LinePixels - 1) / LinePixels | 1) * LinePixels; }
    const std::uint32_t* DeviceRow(int y) const { return Data() + std::size_t(y) * Stride(); }
    std::uint32_t* DeviceRow(int y) { return Data() + std::size_t(y) * Stride(); }
    // The pixels held, the rows' padding included.
    std::size_t PixelCount() const { return std::size_t(Stride()) * DeviceHeight(); }

    // Fills a logical rectangle, clipped to the surface.
    void FillRect(const Rect& rect, Colour colour);

private:
    int width_;
    int height_;
    int scale_;
    std::vector<std::uint32_t> pixels_;
};

// One text as drawn, kept so that a window can tell what stands on it.
struct DrawnText {
    int x = 0;
    int y = 0;
    Colour colour;
    std::string text;
    Colour ground;  // of the text's cells
};

// The contrast of two colours as the Web Content Accessibility Guidelines measure it, from 1
// (the same) to 21 (black and white).
double ContrastRatio(Colour a, Colour b);
// The text colour in its own hue, darkened on a light ground (lightened on a dark one) just
// enough to stand at least 4.5:1 against the ground; a colour that does already, as it is.
Colour LegibleOn(Colour text, Colour ground);
// The high-contrast palette: every text drawn from now on in its legible colour. Off unless asked
// for; the texts keep their colours then.
void UseHighContrast(bool on);

// The font every window and dialog uses. Its metrics are those of the device-independent
// (scale 1) glyphs.
int TextWidth(std::string_view text);
int TextHeight();
// The text broken into lines no wider than width, between words; a word wider than width
// stands on a line of its own. Blanks at a break are dropped.
std::vector<std::string> WrapText(std::string_view text, int width);

// The drawing layer sets some rows of pixels by the processor's masked stores where it has them
// (AVX-512), and by plain stores where not: the same pixels either way. On by default; off, it
// uses plain stores only, as the tests do to compare the two.
void UseMaskedStores(bool on);

class DeviceContext {
public:
    // Draws on surface, inside clip (logical pixels); texts are noted in textLog when given.
    DeviceContext(Surface& surface, const Rect& clip, std::vector<DrawnText>* textLog = nullptr);
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Selecting returns what was selected before, so that it can be put back.
    Pen SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
    Brush SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }

    void SetTextColour(Colour colour) { textColour_ = colour; }
    void SetBackgroundColour(Colour colour) { backgroundColour_ = colour; }
    Colour TextColour() const { return textColour_; }
    Colour BackgroundColour() const { return backgroundColour_; }

    void MoveTo(int x, int y) { position_ = {x, y}; }
    void LineTo(int x, int y) { Line(position_, {x, y}, pen_); }
    // The line from one point to another as LineTo draws it with the given pen, the one selected
    // left as it is; the current position ends at the line's end.
    void Line(Point from, Point to, const Pen& pen);
    // Lines from the current position through the points in turn, each as LineTo draws it.
    void PolylineTo(std::span<const Point> points);
    Point CurrentPosition() const { return position_; }

    // Fills the rectangle with the colour, without a border.
    void FillRect(const Rect& rect, Colour colour);
    void Rectangle(int left, int top, int right, int bottom) { Rectangle({left, top, right, bottom}, pen_, brush_); }
    // The same drawn with the given pen and brush, those selected left as they are.
    void Rectangle(const Rect& box, const Pen& pen, const Brush& brush);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void TextOut(int x, int y, std::string_view text);
    // Copies the whole bitmap unchanged with its top-left corner at (x, y).
    void CopyBitmap(int x, int y, const Bitmap& bitmap);

    // The clip is to be erased with the background before anything is drawn on it, as a window's
    // area is before its paint. The erase waits for the first drawing and leaves out what that
    // drawing covers whole (a rectangle's box), whose pixels would be set twice.
    void EraseBeforeDrawing(Colour background);
    // Erases now what is still to be erased, but what covered holds.
    void FinishErase(const Rect& covered = {})
    {
        if (erase_)
            EraseAround(covered);
    }

    const Rect& Clip() const { return clip_; }
    // The part of the surface this context has drawn on so far.
    const Rect& Touched() const { return touched_; }

private:
    void EraseAround(const Rect& covered);
    void StraightSolidLine(Point from, Point to, const Pen& pen);
    void StraightDottedLine(Point from, Point to, const Pen& pen);
    void SteppedLine(Point from, Point to, const Pen& pen);
    static Rect PenBand(int x, int y, bool xMajor, int width);
    bool BandsInPlace(Point from, Point to, bool xMajor, int width) const;
    Rect PlotBand(int x, int y, bool xMajor, bool inPlace, const Pen& pen);
    // Fills the part of rect inside the clip and returns it; FillLogical notes it as touched.
    Rect FillClipped(const Rect& rect, std::uint32_t pixel);
    void FillLogical(const Rect& rect, Colour colour);
    void FillDevice(int left, int top, int right, int bottom, std::uint32_t pixel);
    void NoteTouchedDevice(const Rect& device);

    Surface& surface_;
    Rect clip_;
    std::vector<DrawnText>* textLog_;
    Pen pen_;
    Brush brush_;
    Colour textColour_ = Black;
    Colour backgroundColour_ = White;
    Point position_;
    Rect touched_;
    std::optional<Colour> erase_;
};

// Notes the device context's pen, brush and text colours, and puts them back at the end of its
// own life, whatever was selected or set meanwhile. The current position moves on with the
// drawing, as a line drawn next goes on from where the last one ended.
class DrawingStateSaver {
public:
    explicit DrawingStateSaver(DeviceContext& dc)
        : dc_(dc), pen_(dc.CurrentPen()), brush_(dc.CurrentBrush()), textColour_(dc.TextColour()),
          backgroundColour_(dc.BackgroundColour())
    {}
    ~DrawingStateSaver()
    {
        dc_.SelectPen(pen_);
        dc_.SelectBrush(brush_);
        dc_.SetTextColour(textColour_);
        dc_.SetBackgroundColour(backgroundColour_);
    }
    DrawingStateSaver(const DrawingStateSaver&) = delete;
    DrawingStateSaver& operator=(const DrawingStateSaver&) = delete;

private:
    DeviceContext& dc_;
    Pen pen_;
    Brush brush_;
    Colour textColour_;
    Colour backgroundColour_;
};
