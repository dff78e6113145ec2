#include "platform/graphics.h"

#include "platform/glyphs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace {

// Pixels of surfaces gone, for the next surfaces of their size: as many as the windows that can
// stand over the main window.
constexpr std::size_t KeptPixelBuffers = 2;

std::vector<std::vector<std::uint32_t>>& KeptPixels()
{
    static std::vector<std::vector<std::uint32_t>> kept;
    return kept;
}

std::vector<std::uint32_t> TakePixels(std::size_t count)
{
    std::vector<std::vector<std::uint32_t>>& kept = KeptPixels();
    for (auto buffer = kept.begin(); buffer != kept.end(); ++buffer)
        if (buffer->size() == count) {
            std::vector<std::uint32_t> pixels = std::move(*buffer);
            kept.erase(buffer);
            std::fill(pixels.begin(), pixels.end(), White.Pixel());
            return pixels;
        }
    return std::vector<std::uint32_t>(count, White.Pixel());
}

void KeepPixels(std::vector<std::uint32_t>&& pixels)
{
    if (!pixels.empty() && KeptPixels().size() < KeptPixelBuffers)
        KeptPixels().push_back(std::move(pixels));
}

}  // namespace

Surface::Surface(int width, int height, int scale)
    : width_(width), height_(height), scale_(scale), pixels_(TakePixels(PixelCount()))
{}

Surface Surface::WithoutPixels(int width, int height, int scale)
{
    Surface surface(0, 0, scale);
    surface.width_ = width;
    surface.height_ = height;
    return surface;
}

void Surface::ReleasePixels() { KeepPixels(std::exchange(pixels_, {})); }

void Surface::HoldPixels()
{
    if (!HoldsPixels())
        pixels_ = TakePixels(PixelCount());
}

Surface::~Surface() { KeepPixels(std::move(pixels_)); }

Surface& Surface::operator=(Surface&& other) noexcept
{
    if (this != &other) {
        KeepPixels(std::move(pixels_));
        width_ = other.width_;
        height_ = other.height_;
        scale_ = other.scale_;
        pixels_ = std::move(other.pixels_);
        other.pixels_.clear();
    }
    return *this;
}

Colour Surface::PixelAt(int x, int y) const
{
    if (!HoldsPixels() || x < 0 || y < 0 || x >= width_ || y >= height_)
        return Black;
    return Colour::FromPixel(DeviceRow(y * scale_)[x * scale_]);
}

void Surface::FillRect(const Rect& rect, Colour colour)
{
    DeviceContext dc(*this, Bounds());
    dc.Rectangle(rect, {PenStyle::Solid, 1, colour}, {colour});
}

namespace {

// Where the processor has them (AVX-512), rows are set by its masked stores: sixteen pixels a
// store, those the mask leaves out kept as they are.
#ifdef __x86_64__
const bool processorHasMaskedStores = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
}();
#else
constexpr bool processorHasMaskedStores = false;
#endif
bool maskedStores = processorHasMaskedStores;

}  // namespace

void UseMaskedStores(bool on) { maskedStores = on && processorHasMaskedStores; }

namespace {

// The width of a text's cells in the device pixels of the glyph set.
int Advance(const GlyphSet& set, std::string_view text)
{
    int width = 0;
    for (unsigned char c : text)
        width += set.glyphs[c].advance;
    return width;
}

// Where the ink of a text lies in the pixels of the glyph set, its pen starting at (x, y); empty
// when it has none.
Rect InkOf(const GlyphSet& set, int x, int y, std::string_view text)
{
    Rect ink{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int penX = x;
    for (unsigned char c : text) {
        const Glyph& glyph = set.glyphs[c];
        if (!glyph.runs.empty()) {
            ink.left = std::min(ink.left, penX + glyph.inkLeft);
            ink.right = std::max(ink.right, penX + glyph.inkRight);
            ink.top = std::min(ink.top, y + glyph.runs.front().row);
            ink.bottom = std::max(ink.bottom, y + glyph.runs.back().row + 1);
        }
        penX += glyph.advance;
    }
    return ink.IsEmpty() ? Rect{} : ink;
}

}  // namespace

int TextWidth(std::string_view text) { return Advance(GlyphsForScale(1), text); }

int TextHeight() { return GlyphsForScale(1).height; }

std::vector<std::string> WrapText(std::string_view text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t wordStart = std::min(text.find_first_not_of(' ', position), text.size());
        const std::size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
        const std::string_view word = text.substr(wordStart, wordEnd - wordStart);
        std::string longer = line + std::string(text.substr(position, wordStart - position)) + std::string(word);
        if (line.empty() || TextWidth(longer) <= width) {
            line = std::move(longer);
        } else {
            lines.push_back(std::move(line));
            line = word;
        }
        position = wordEnd;
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

DeviceContext::DeviceContext(Surface& surface, const Rect& clip, std::vector<DrawnText>* textLog)
    : surface_(surface), clip_(surface.HoldsPixels() ? clip.Intersected(surface.Bounds()) : Rect{}), textLog_(textLog)
{}

namespace {

// Up to this many pixels, a row is filled quicker by a few stores than by the C library.
constexpr int ShortRowPixels = 12;

// Fills a block a few pixels wide, such as a vertical line or a mark: its width fixed, each row
// is that many stores.
template <int Width>
void FillNarrowBlock(std::uint32_t* row, int stride, int height, std::uint32_t pixel)
{
    for (; height > 0; --height, row += stride)
        for (int x = 0; x < Width; ++x)
            row[x] = pixel;
}

// Fills a block 5 to ShortRowPixels wide, such as a character's cell: each row is two pixels a store
// from both of its ends, the stores meeting or overlapping in its middle.
void FillShortBlock(std::uint32_t* row, int stride, int height, int width, std::uint32_t pixel)
{
    const std::uint64_t pair = std::uint64_t(pixel) << 32 | pixel;
    const auto setPair = [&pair](std::uint32_t* at) { std::memcpy(at, &pair, sizeof pair); };
    for (; height > 0; --height, row += stride) {
        setPair(row);
        setPair(row + 2);
        setPair(row + width - 4);
        setPair(row + width - 2);
        if (width > 8) {
            setPair(row + 4);
            setPair(row + width - 6);
        }
    }
}

#ifdef __x86_64__
// Where the processor has them, masked stores set rows whose lines are not in the first-level
// cache quicker than plain ones do: the rows of a tall block, a line each, and wide rows, which
// leave the cache behind them. A bar three pixels wide and 300 rows tall drawn after the frame's
// fill costs a quarter less, the frame's fill itself a seventh less than by wmemset.
constexpr int MaskedBlockRows = 16;
// The narrow blocks set so are one to three pixels wide, the wide ones at least this: from 2 KB
// on, wmemset turns to the processor's string store.
constexpr int MaskedNarrowPixels = 3;
constexpr int MaskedWidePixels = 512;

template <int Width>
__attribute__((target("avx512f,avx512vl"))) void FillNarrowBlockMasked(std::uint32_t* row, int stride, int height,
                                                                       std::uint32_t pixel)
{
    const __m128i pixels = _mm_set1_epi32(int(pixel));
    for (; height > 0; --height, row += stride)
        _mm_mask_storeu_epi32(row, __mmask8((1u << Width) - 1), pixels);
}

__attribute__((target("avx512f"))) void FillWideBlockMasked(std::uint32_t* row, int stride, int width, int height,
                                                            std::uint32_t pixel)
{
    const __m512i pixels = _mm512_set1_epi32(int(pixel));
    __mmask16 whole = 0xffff;
    // Kept opaque, or the compiler makes the stores of a whole mask plain ones.
    asm("" : "+k"(whole));
    const __mmask16 tail = __mmask16(0xffff >> (-width & (Surface::LinePixels - 1)));
    const int last = (width - 1) / Surface::LinePixels * Surface::LinePixels;  // the last store's first pixel
    for (; height > 0; --height, row += stride) {
        for (int x = 0; x < last; x += Surface::LinePixels)
            _mm512_mask_storeu_epi32(row + x, whole, pixels);
        _mm512_mask_storeu_epi32(row + last, tail, pixels);
    }
}

// Out of line, so that the many small blocks keep their plain stores inlined.
[[gnu::noinline]] void FillTallBlockMasked(std::uint32_t* row, int stride, int width, int height, std::uint32_t pixel)
{
    switch (width) {
    case 1:
        return FillNarrowBlockMasked<1>(row, stride, height, pixel);
    case 2:
        return FillNarrowBlockMasked<2>(row, stride, height, pixel);
    case 3:
        return FillNarrowBlockMasked<3>(row, stride, height, pixel);
    default:
        return FillWideBlockMasked(row, stride, width, height, pixel);
    }
}
#endif

// Fills a block of device pixels from its top-left one on, already clipped. Inlined into the
// fills and lines: their blocks are mostly small, and a call would cost more than their stores.
[[gnu::always_inline]] inline void FillBlockAt(std::uint32_t* row, int stride, int width, int height,
                                               std::uint32_t pixel)
{
#ifdef __x86_64__
    if (maskedStores && height >= MaskedBlockRows && (width <= MaskedNarrowPixels || width >= MaskedWidePixels))
        return FillTallBlockMasked(row, stride, width, height, pixel);
#endif
    switch (width) {
    case 1:
        return FillNarrowBlock<1>(row, stride, height, pixel);
    case 2:
        return FillNarrowBlock<2>(row, stride, height, pixel);
    case 3:
        return FillNarrowBlock<3>(row, stride, height, pixel);
    case 4:
        return FillNarrowBlock<4>(row, stride, height, pixel);
    default:
        if (width <= ShortRowPixels)
            return FillShortBlock(row, stride, height, width, pixel);
        // Wide rows go to the C library's wmemset, which fills 32-bit units many at a time
        // (wchar_t is a 32-bit unit here).
        static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
        for (; height > 0; --height, row += stride)
            std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(pixel), std::size_t(width));
    }
}

[[gnu::always_inline]] inline void FillBlock(Surface& surface, int left, int top, int width, int height,
                                             std::uint32_t pixel)
{
    const int stride = surface.Stride();
    FillBlockAt(surface.Data() + std::size_t(top) * stride + left, stride, width, height, pixel);
}

// Sets a pen's band of width pixels across its path, from first on, each across from the one
// before.
inline void SetBand(std::uint32_t* first, std::ptrdiff_t across, int width, std::uint32_t pixel)
{
    for (int k = 0; k < width; ++k)
        first[k * across] = pixel;
}

#ifdef __x86_64__
// Eight dots a store: the masked store sets every other pixel of sixteen and leaves the others.
// Returns how far it came: the last dots are left to plain stores.
__attribute__((target("avx512f"))) int SetEveryOtherPixelMasked(std::uint32_t* first, int count, std::uint32_t pixel)
{
    const __m512i pixels = _mm512_set1_epi32(int(pixel));
    int x = 0;
    for (; x + 16 <= count; x += 16)
        _mm512_mask_storeu_epi32(first + x, 0x5555, pixels);
    return x;
}
#endif

// Sets the pixels first[0], first[2], ... first[count - 1] of a row (count odd) and leaves those
// between them as they are.
void SetEveryOtherPixel(std::uint32_t* first, int count, std::uint32_t pixel)
{
    int x = 0;
#ifdef __x86_64__
    if (maskedStores)
        x = SetEveryOtherPixelMasked(first, count, pixel);
#endif
    for (; x < count; x += 2)
        first[x] = pixel;
}

// The steps i in [0, steps) at which start + i * direction lies in [low, high), as [first, end).
std::pair<int, int> StepsInside(int start, int direction, int low, int high, int steps)
{
    if (direction == 0)
        return start >= low && start < high ? std::pair{0, steps} : std::pair{0, 0};
    const int first = direction > 0 ? low - start : start - high + 1;
    const int end = direction > 0 ? high - start : start - low + 1;
    return {std::max(first, 0), std::min(end, steps)};
}

// The smallest rectangle holding all that was added to it, kept as four bounds: without
// Rect::United's tests for empty rectangles, 1.6 per cent fewer instructions in a Trend Graph paint.
class Extent {
public:
    void Add(const Rect& rect)
    {
        left_ = std::min(left_, rect.left);
        top_ = std::min(top_, rect.top);
        right_ = std::max(right_, rect.right);
        bottom_ = std::max(bottom_, rect.bottom);
    }
    Rect Bounds() const { return right_ > left_ ? Rect{left_, top_, right_, bottom_} : Rect{}; }

private:
    int left_ = INT_MAX;
    int top_ = INT_MAX;
    int right_ = INT_MIN;
    int bottom_ = INT_MIN;
};

// A solid pen on a surface, through a clip: what its lines set, taken once for all of them.
struct SolidPen {
    SolidPen(Surface& surface, const Pen& pen, const Rect& clip)
        : ends{clip.left + (pen.width - 1) / 2, clip.top + (pen.width - 1) / 2, clip.right - pen.width / 2,
               clip.bottom - pen.width / 2},
          pixels(surface.Data()), stride(surface.Stride()), scale(surface.Scale()), width(pen.width),
          before((pen.width - 1) / 2), pixel(pen.colour.Pixel())
    {}
    // A line with both ends in here has all its bands inside the clip: a little less than the
    // clip's inside for a slanted line, whose bands stand across it one way only, but two tests.
    bool Inside(Point from, Point to) const { return ends.Contains(from) && ends.Contains(to); }

    Rect ends;
    std::uint32_t* pixels;
    int stride;
    int scale;
    int width;
    int before;  // pixels of the band above or left of the path
    std::uint32_t pixel;
};

// Sets a solid line wholly inside the clip, its end point left out, and returns what it set.
// Its path goes along its main direction in runs at one place across it, a step across between
// two runs (a straight line is one run); the pen's band across a run is one block, and no two
// runs' blocks overlap. The error term is the step-by-step path's, whose run ends at the step
// that takes it below zero. What was set is told from the line's two ends, and the pen is held
// in locals, which the pixels set cannot change: the trend line is 600 short lines.
[[gnu::always_inline]] inline Rect SetSolidLine(const SolidPen& pen, Point from, Point to)
{
    const bool xMajor = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    const int along = xMajor ? to.x - from.x : to.y - from.y;
    const int across = xMajor ? to.y - from.y : to.x - from.x;
    const int steps = std::abs(along);
    const int minor = std::abs(across);
    const int scale = pen.scale;
    const int stride = pen.stride;
    const int bandPixels = pen.width * scale;
    const std::uint32_t pixel = pen.pixel;
    // Device pixels from one logical pixel to the next along the path, and from a run to the next.
    const std::ptrdiff_t acrossUnit = std::ptrdiff_t(xMajor ? stride : 1) * scale;
    const std::ptrdiff_t alongDelta = std::ptrdiff_t(xMajor ? 1 : stride) * scale * (along > 0 ? 1 : -1);
    const std::ptrdiff_t acrossDelta = across > 0 ? acrossUnit : -acrossUnit;
    std::uint32_t* runStart = pen.pixels + (std::ptrdiff_t(from.y) * stride + from.x) * scale - pen.before * acrossUnit;
    int error = steps / 2;
    for (int remaining = steps; remaining > 0;) {
        const int run = minor == 0 ? remaining : std::min(error / minor + 1, remaining);
        std::uint32_t* const lowest = runStart + std::min<std::ptrdiff_t>(0, (run - 1) * alongDelta);
        FillBlockAt(lowest, stride, xMajor ? run * scale : bandPixels, xMajor ? bandPixels : run * scale, pixel);
        runStart += run * alongDelta + acrossDelta;
        remaining -= run;
        error += steps - run * minor;
    }
    // The last step drawn is one short of the end along the path; across it, it is one short
    // when the path steps across at its end, which it does when it is at least half as steep.
    const int lastAlong = along > 0 ? along - 1 : along + 1;
    const int lastAcross = minor < steps - steps / 2 ? across : across > 0 ? across - 1 : across + 1;
    const int lowAlong = std::min(0, lastAlong);
    const int highAlong = std::max(0, lastAlong) + 1;
    const int lowAcross = std::min(0, lastAcross) - pen.before;
    const int highAcross = std::max(0, lastAcross) + pen.width - pen.before;
    return xMajor ? Rect{from.x + lowAlong, from.y + lowAcross, from.x + highAlong, from.y + highAcross}
                  : Rect{from.x + lowAcross, from.y + lowAlong, from.x + highAcross, from.y + highAlong};
}

}  // namespace

void DeviceContext::FillDevice(int left, int top, int right, int bottom, std::uint32_t pixel)
{
    const int scale = surface_.Scale();
    left = std::max(left, clip_.left * scale);
    top = std::max(top, clip_.top * scale);
    right = std::min(right, clip_.right * scale);
    bottom = std::min(bottom, clip_.bottom * scale);
    if (right <= left || bottom <= top)
        return;
    FillBlock(surface_, left, top, right - left, bottom - top, pixel);
    NoteTouchedDevice({left, top, right, bottom});
}

// Notes device pixels as touched: the logical pixels that hold them.
void DeviceContext::NoteTouchedDevice(const Rect& device)
{
    const int scale = surface_.Scale();
    if (scale == 1)
        touched_ = touched_.United(device);
    else
        touched_ = touched_.United({device.left / scale, device.top / scale, (device.right + scale - 1) / scale,
                                    (device.bottom + scale - 1) / scale});
}

[[gnu::always_inline]] inline Rect DeviceContext::FillClipped(const Rect& rect, std::uint32_t pixel)
{
    const Rect area = rect.Intersected(clip_);
    if (area.IsEmpty())
        return {};
    const int scale = surface_.Scale();
    FillBlock(surface_, area.left * scale, area.top * scale, area.Width() * scale, area.Height() * scale, pixel);
    return area;
}

[[gnu::always_inline]] inline void DeviceContext::FillLogical(const Rect& rect, Colour colour)
{
    touched_ = touched_.United(FillClipped(rect, colour.Pixel()));
}

// A pen wider than one pixel covers a band centred on the one-pixel path, across the path's
// main direction; an even width puts the odd pixel below or to the right.
inline Rect DeviceContext::PenBand(int x, int y, bool xMajor, int width)
{
    const int before = (width - 1) / 2;
    const int after = width / 2;
    if (xMajor)
        return {x, y - before, x + 1, y + after + 1};
    return {x - before, y, x + after + 1, y + 1};
}

namespace {

// The path of a line runs one way in x and in y, so the first and the last pixels it draws
// inside the clip bound all that it draws.
class DrawnExtent {
public:
    void Note(const Rect& drawn)
    {
        if (drawn.IsEmpty())
            return;
        if (first_.IsEmpty())
            first_ = drawn;
        last_ = drawn;
    }
    Rect Bounds() const { return first_.United(last_); }

private:
    Rect first_;
    Rect last_;
};

}  // namespace

void DeviceContext::EraseBeforeDrawing(Colour background) { erase_ = background; }

void DeviceContext::EraseAround(const Rect& covered)
{
    const Colour background = *erase_;
    erase_.reset();
    const Rect kept = covered.Intersected(clip_);
    if (kept.IsEmpty()) {
        surface_.FillRect(clip_, background);
        return;
    }
    // The clip around what is kept: the bands above and below it, then those to its sides.
    surface_.FillRect({clip_.left, clip_.top, clip_.right, kept.top}, background);
    surface_.FillRect({clip_.left, kept.bottom, clip_.right, clip_.bottom}, background);
    surface_.FillRect({clip_.left, kept.top, kept.left, kept.bottom}, background);
    surface_.FillRect({kept.right, kept.top, clip_.right, kept.bottom}, background);
}

// The pen is read where the caller has it, field by field: a copy into the context's own would
// read it whole right after the caller wrote it field by field, and wait for those stores to land.
void DeviceContext::Line(Point from, Point to, const Pen& pen)
{
    FinishErase();
    position_ = to;
    if (from == to)
        return;
    if (from.x == to.x || from.y == to.y) {
        if (pen.style == PenStyle::Solid)
            StraightSolidLine(from, to, pen);
        else
            StraightDottedLine(from, to, pen);
        return;
    }
    if (pen.style == PenStyle::Solid) {
        if (const SolidPen solid(surface_, pen, clip_); solid.Inside(from, to)) {
            touched_ = touched_.United(SetSolidLine(solid, from, to));
            return;
        }
    }
    SteppedLine(from, to, pen);
}

void DeviceContext::PolylineTo(std::span<const Point> points)
{
    if (pen_.style != PenStyle::Solid) {
        for (const Point to : points)
            LineTo(to.x, to.y);
        return;
    }
    FinishErase();
    const SolidPen pen(surface_, pen_, clip_);
    // The position held apart from the context, whose members each pixel set might change.
    Point from = position_;
    Extent drawn;
    for (const Point to : points) {
        if (to != from && pen.Inside(from, to))
            drawn.Add(SetSolidLine(pen, from, to));
        else
            Line(from, to, pen_);
        from = to;
    }
    position_ = from;
    touched_ = touched_.United(drawn.Bounds());
}

// One filled band: the common case, kept cheap, and drawn within Line, its one caller: the
// Regression Analyzer's 208 ticks are lines three pixels long, where the call would cost more
// than the pixels.
[[gnu::always_inline]] inline void DeviceContext::StraightSolidLine(Point from, Point to, const Pen& pen)
{
    const int before = (pen.width - 1) / 2;
    const int after = pen.width / 2;
    if (from.y == to.y) {
        const int left = to.x > from.x ? from.x : to.x + 1;
        const int right = to.x > from.x ? to.x : from.x + 1;
        FillLogical({left, from.y - before, right, from.y + after + 1}, pen.colour);
    } else {
        const int top = to.y > from.y ? from.y : to.y + 1;
        const int bottom = to.y > from.y ? to.y : from.y + 1;
        FillLogical({from.x - before, top, from.x + after + 1, bottom}, pen.colour);
    }
}

// Every other pixel from the start on.
void DeviceContext::StraightDottedLine(Point from, Point to, const Pen& pen)
{
    const int directionX = to.x == from.x ? 0 : to.x > from.x ? 1 : -1;
    const int directionY = to.y == from.y ? 0 : to.y > from.y ? 1 : -1;
    const int steps = std::abs(to.x - from.x) + std::abs(to.y - from.y);
    const bool xMajor = directionX != 0;
    DrawnExtent drawn;
    if (pen.width > 1 || surface_.Scale() > 1) {
        const bool inPlace = BandsInPlace(from, to, xMajor, pen.width);
        for (int i = 0; i < steps; i += 2)
            drawn.Note(PlotBand(from.x + i * directionX, from.y + i * directionY, xMajor, inPlace, pen));
        touched_ = touched_.United(drawn.Bounds());
        return;
    }
    // A thin pen at one device pixel per logical pixel sets its dots in place, only those
    // inside the clip.
    const auto [firstX, endX] = StepsInside(from.x, directionX, clip_.left, clip_.right, steps);
    const auto [firstY, endY] = StepsInside(from.y, directionY, clip_.top, clip_.bottom, steps);
    const int first = (std::max(firstX, firstY) + 1) / 2 * 2;
    const int end = std::min(endX, endY);
    if (first >= end)
        return;
    const std::uint32_t pixel = pen.colour.Pixel();
    const int stride = surface_.Stride();
    std::uint32_t* const origin = surface_.Data() + std::ptrdiff_t(from.y) * stride + from.x;
    const int lastDot = first + (end - 1 - first) / 2 * 2;
    if (directionY == 0) {
        const int leftmost = directionX > 0 ? first : -lastDot;
        SetEveryOtherPixel(origin + leftmost, lastDot - first + 1, pixel);
    } else {
        const std::ptrdiff_t delta = std::ptrdiff_t(directionY) * stride;
        for (int i = first; i < end; i += 2)
            origin[i * delta] = pixel;
    }
    const auto dotAt = [&](int i) {
        const int x = from.x + i * directionX;
        const int y = from.y + i * directionY;
        return Rect{x, y, x + 1, y + 1};
    };
    touched_ = touched_.United(dotAt(first).United(dotAt(lastDot)));
}

// A slanted line step by step, for a dotted pen and for a solid one that the clip cuts or that runs
// along its edges (SetSolidLine draws the others): one step along its main direction each
// pixel, and one across it whenever the error term says so; a dotted pen draws every other step.
// Wholly inside the clip, its bands are set in place, and the first and the last of them bound all
// that it draws.
void DeviceContext::SteppedLine(Point from, Point to, const Pen& pen)
{
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    const bool xMajor = dx >= dy;
    const int stepX = to.x > from.x ? 1 : -1;
    const int stepY = to.y > from.y ? 1 : -1;
    const int steps = xMajor ? dx : dy;
    const bool dotted = pen.style == PenStyle::Dotted;
    const bool inPlace = BandsInPlace(from, to, xMajor, pen.width);
    // In place, the band's first pixel steps along with the path (an offset into the surface),
    // and the pen is held apart from the context, whose members each store might change.
    const int stride = surface_.Stride();
    const int width = pen.width;
    const std::uint32_t pixel = pen.colour.Pixel();
    const std::ptrdiff_t across = xMajor ? stride : 1;
    std::ptrdiff_t band = std::ptrdiff_t(from.y) * stride + from.x - (width - 1) / 2 * across;
    const std::ptrdiff_t stepRows = std::ptrdiff_t(stepY) * stride;
    std::uint32_t* const pixels = surface_.Data();
    DrawnExtent drawn;
    Point last = from;
    int error = steps / 2;
    int x = from.x;
    int y = from.y;
    for (int i = 0; i < steps; ++i) {
        if (!dotted || i % 2 == 0) {
            if (inPlace) {
                SetBand(pixels + band, across, width, pixel);
                last = {x, y};
            } else {
                drawn.Note(FillClipped(PenBand(x, y, xMajor, width), pixel));
            }
        }
        if (xMajor) {
            x += stepX;
            band += stepX;
            error -= dy;
            if (error < 0) {
                y += stepY;
                band += stepRows;
                error += dx;
            }
        } else {
            y += stepY;
            band += stepRows;
            error -= dx;
            if (error < 0) {
                x += stepX;
                band += stepX;
                error += dy;
            }
        }
    }
    if (inPlace)
        touched_
            = touched_.United(PenBand(from.x, from.y, xMajor, width).United(PenBand(last.x, last.y, xMajor, width)));
    else
        touched_ = touched_.United(drawn.Bounds());
}

// A line wholly inside the clip (its bands lie between those at its two ends, written out united
// here) at one device pixel per logical pixel has its bands set in place.
bool DeviceContext::BandsInPlace(Point from, Point to, bool xMajor, int width) const
{
    if (surface_.Scale() != 1)
        return false;
    const int before = (width - 1) / 2;
    const int after = width / 2;
    const Rect reach = xMajor ? Rect{std::min(from.x, to.x), std::min(from.y, to.y) - before,
                                     std::max(from.x, to.x) + 1, std::max(from.y, to.y) + after + 1}
                              : Rect{std::min(from.x, to.x) - before, std::min(from.y, to.y),
                                     std::max(from.x, to.x) + after + 1, std::max(from.y, to.y) + 1};
    return clip_.Encloses(reach);
}

// Draws the pen's band across the path at (x, y) and returns the part drawn: in place, or
// clipped.
Rect DeviceContext::PlotBand(int x, int y, bool xMajor, bool inPlace, const Pen& pen)
{
    const Rect band = PenBand(x, y, xMajor, pen.width);
    if (!inPlace)
        return FillClipped(band, pen.colour.Pixel());
    const int stride = surface_.Stride();
    SetBand(surface_.Data() + std::ptrdiff_t(band.top) * stride + band.left, xMajor ? stride : 1, pen.width,
            pen.colour.Pixel());
    return band;
}

void DeviceContext::FillRect(const Rect& rect, Colour colour)
{
    FinishErase(rect);
    FillLogical(rect, colour);
}

void DeviceContext::Rectangle(const Rect& box, const Pen& pen, const Brush& brush)
{
    if (box.IsEmpty()) {
        FinishErase();
        return;
    }
    const int before = (pen.width - 1) / 2;
    const int after = pen.width / 2;
    // The inside and the border's bands together cover the outer rectangle whole.
    const Rect outer{box.left - before, box.top - before, box.right + after, box.bottom + after};
    // The brush shows only inside the border; where the border leaves no inside (a box one or
    // two pixels across, such as a mark), the border's four bands make one block.
    const Rect inside{box.left + after + 1, box.top + after + 1, box.right - 1 - before, box.bottom - 1 - before};
    if (inside.IsEmpty())
        return FillRect(outer, pen.colour);
    FinishErase(outer);
    FillLogical(inside, brush.colour);
    FillLogical({outer.left, outer.top, outer.right, inside.top}, pen.colour);
    FillLogical({outer.left, inside.bottom, outer.right, outer.bottom}, pen.colour);
    FillLogical({outer.left, outer.top, inside.left, outer.bottom}, pen.colour);
    FillLogical({inside.right, outer.top, outer.right, outer.bottom}, pen.colour);
}

void DeviceContext::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
    FinishErase();
    if (right <= left || bottom <= top)
        return;
    const double radiusX = std::min(cornerWidth, right - left) / 2.0;
    const double radiusY = std::min(cornerHeight, bottom - top) / 2.0;
    // The shape row by row: each row is one span, narrowed inside the corner ellipses.
    const int rows = bottom - top;
    std::vector<int> spanLeft(rows), spanRight(rows);
    for (int row = 0; row < rows; ++row) {
        const double centreY = row + 0.5;
        double fromEdge = 0;
        if (centreY < radiusY)
            fromEdge = radiusY - centreY;
        else if (centreY > rows - radiusY)
            fromEdge = centreY - (rows - radiusY);
        double inset = 0;
        if (fromEdge > 0 && radiusY > 0) {
            const double t = fromEdge / radiusY;
            inset = radiusX - radiusX * std::sqrt(std::max(0.0, 1 - t * t));
        }
        spanLeft[row] = left + int(std::lround(inset));
        spanRight[row] = right - int(std::lround(inset));
    }
    for (int row = 0; row < rows; ++row)
        FillLogical({spanLeft[row], top + row, spanRight[row], top + row + 1}, brush_.colour);
    // Outline: the pixels of the shape that touch its outside.
    for (int row = 0; row < rows; ++row) {
        const int y = top + row;
        FillLogical({spanLeft[row], y, spanLeft[row] + 1, y + 1}, pen_.colour);
        FillLogical({spanRight[row] - 1, y, spanRight[row], y + 1}, pen_.colour);
        for (int neighbour : {row - 1, row + 1}) {
            if (neighbour < 0 || neighbour >= rows) {
                FillLogical({spanLeft[row], y, spanRight[row], y + 1}, pen_.colour);
                continue;
            }
            if (spanLeft[neighbour] > spanLeft[row])
                FillLogical({spanLeft[row], y, spanLeft[neighbour], y + 1}, pen_.colour);
            if (spanRight[neighbour] < spanRight[row])
                FillLogical({spanRight[neighbour], y, spanRight[row], y + 1}, pen_.colour);
        }
    }
}

namespace {

bool highContrast = false;

// A channel's share of light, and back.
double LinearLight(std::uint8_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
std::uint8_t Channel(double light, bool roundUp)
{
    const double c = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
    return std::uint8_t(std::clamp(roundUp ? std::ceil(c * 255) : std::floor(c * 255), 0.0, 255.0));
}
double Luminance(Colour colour)
{
    return 0.2126 * LinearLight(colour.red) + 0.7152 * LinearLight(colour.green) + 0.0722 * LinearLight(colour.blue);
}

}  // namespace

void UseHighContrast(bool on) { highContrast = on; }

double ContrastRatio(Colour a, Colour b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour LegibleOn(Colour text, Colour ground)
{
    constexpr double Least = 4.5;
    if (ContrastRatio(text, ground) >= Least)
        return text;
    const double groundLight = Luminance(ground);
    // On a light ground the text's light is scaled down, on a dark one its distance to white.
    const bool darken = (groundLight + 0.05) / Least - 0.05 > 0;
    const double target = darken ? (groundLight + 0.05) / Least - 0.05 : Least * (groundLight + 0.05) - 0.05;
    const double light = Luminance(text);
    const auto moved = [&](std::uint8_t channel) {
        const double own = LinearLight(channel);
        return darken ? Channel(light > 0 ? own * target / light : 0, false)
                      : Channel(1 - (1 - own) * (1 - target) / (1 - light), true);
    };
    Colour legible{moved(text.red), moved(text.green), moved(text.blue)};
    // Rounding may leave it a hair short.
    const auto step = [&](std::uint8_t& channel) {
        channel = std::uint8_t(darken ? std::max(0, channel - 1) : std::min(255, channel + 1));
    };
    while (ContrastRatio(legible, ground) < Least) {
        step(legible.red);
        step(legible.green);
        step(legible.blue);
    }
    return legible;
}

namespace {

#ifdef __x86_64__
// The masks of a text's rows, at most this many words.
constexpr std::size_t TextMaskWords = 2048;

// Eight rows of masks, shifted and ORed at once.
using EightRows = std::uint64_t __attribute__((vector_size(64)));

// Gathers the masks of ink of a text's rows, width pixels wide, the first glyph's pen position at
// bit pen, from the glyphs' own, each ORed in at its pen position. They are kept a column of 64
// pixels after the other, the rows of a column together (Blocks of eight rows), so that eight rows
// of a glyph are moved to their place at once; the column being gathered and the next are held in
// registers, and each column is stored once, whole.
template <int Blocks>
__attribute__((target("avx512f"))) void GatherInkMasks(const GlyphSet& set, std::string_view text, int pen, int width,
                                                       EightRows* masks)
{
    EightRows low[Blocks] = {};
    EightRows high[Blocks] = {};
    int column = 0;
    for (unsigned char c : text) {
        if (pen >= width)
            break;
        const Glyph& glyph = set.glyphs[c];
        const std::uint64_t* glyphRows = glyph.inkMasks.data();
        if (glyph.inkMasks.empty() || pen <= -InkMaskPixels) {
            // A blank, or wholly left of the clip.
        } else if (pen < 0) {
            // Cut by the clip's left: what is inside goes to the first column.
#pragma GCC unroll 8
            for (int block = 0; block < Blocks; ++block) {
                EightRows bits;
                std::memcpy(&bits, glyphRows + block * 8, sizeof bits);
                low[block] |= bits >> -pen;
            }
        } else {
            for (; column < pen / 64; ++column)
#pragma GCC unroll 8
                for (int block = 0; block < Blocks; ++block) {
                    masks[column * Blocks + block] = low[block];
                    low[block] = high[block];
                    high[block] = EightRows{};
                }
            const int shift = pen % 64;
#pragma GCC unroll 8
            for (int block = 0; block < Blocks; ++block) {
                EightRows bits;
                std::memcpy(&bits, glyphRows + block * 8, sizeof bits);
                low[block] |= bits << shift;
                high[block] |= bits >> 1 >> (63 - shift);
            }
        }
        pen += glyph.advance;
    }
    for (; column <= (width - 1) / 64; ++column)
#pragma GCC unroll 8
        for (int block = 0; block < Blocks; ++block) {
            masks[column * Blocks + block] = low[block];
            low[block] = high[block];
            high[block] = EightRows{};
        }
}

// Draws a text's cells, the part of them inside the clip (area, in device pixels), each device
// row written once, sixteen pixels a store: the ground where the row's mask of ink has no bit and
// the ink where it has. False, and nothing drawn, where a glyph's ink reaches outside its cell,
// the text's masks would not fit or the glyphs are of a scale the masks are not gathered for.
__attribute__((target("avx512f"))) bool SetTextRowsMasked(Surface& surface, const GlyphSet& set, Point origin,
                                                          std::string_view text, const Rect& area, std::uint32_t ground,
                                                          std::uint32_t ink)
{
    if (!std::all_of(text.begin(), text.end(), [&set](unsigned char c) { return set.glyphs[c].inkInCell; }))
        return false;
    if (area.IsEmpty())
        return true;
    // The rows are written in stores of whole cache lines, from the line that holds the area's
    // left (rows are whole lines apart): the first store leaves out the pixels before the area.
    const auto leftAddress = reinterpret_cast<std::uintptr_t>(surface.DeviceRow(area.top) + area.left);
    const int before = int(leftAddress / sizeof(std::uint32_t) % Surface::LinePixels);
    const int end = before + area.Width();
    const std::size_t rows = std::size_t(set.maskRows);
    if (std::size_t((end + 63) / 64) * rows > TextMaskWords)
        return false;
    EightRows masks[TextMaskWords / 8];
    const int pen = origin.x - area.left + before;
    switch (rows / 8) {
    case 2:
        GatherInkMasks<2>(set, text, pen, end, masks);
        break;
    case 4:
        GatherInkMasks<4>(set, text, pen, end, masks);
        break;
    case 6:
        GatherInkMasks<6>(set, text, pen, end, masks);
        break;
    default:  // the cells of scales 1, 2 and 3 are 14, 28 and 42 rows high; others draw as before
        return false;
    }

    const __m512i groundPixels = _mm512_set1_epi32(int(ground));
    const __m512i inkPixels = _mm512_set1_epi32(int(ink));
    const __mmask16 head = __mmask16(0xffff << before);
    const __mmask16 tail = __mmask16(0xffff >> (-end & (Surface::LinePixels - 1)));
    const int last = (end - 1) / Surface::LinePixels * Surface::LinePixels;  // the last line's first pixel
    const __mmask16 first = last == 0 ? head & tail : head;
    const int stride = surface.Stride();
    auto* row = reinterpret_cast<std::uint32_t*>(leftAddress - std::uintptr_t(before) * sizeof(std::uint32_t));
    for (int y = area.top; y < area.bottom; ++y, row += stride) {
        const auto* rowMask
            = reinterpret_cast<const std::uint8_t*>(masks) + std::size_t(y - origin.y) * sizeof(std::uint64_t);
        const auto bits = [rowMask, rows](int x) {
            std::uint16_t chunk;
            std::memcpy(&chunk, rowMask + std::size_t(x / 64) * rows * sizeof(std::uint64_t) + x % 64 / 8,
                        sizeof chunk);
            return __mmask16(chunk);
        };
        _mm512_mask_store_epi32(row, first, _mm512_mask_blend_epi32(bits(0), groundPixels, inkPixels));
        for (int x = Surface::LinePixels; x < last; x += Surface::LinePixels)
            _mm512_store_si512(row + x, _mm512_mask_blend_epi32(bits(x), groundPixels, inkPixels));
        if (last > 0)
            _mm512_mask_store_epi32(row + last, tail, _mm512_mask_blend_epi32(bits(last), groundPixels, inkPixels));
    }
    return true;
}
#endif

}  // namespace

void DeviceContext::TextOut(int x, int y, std::string_view text)
{
    FinishErase();
    const int scale = surface_.Scale();
    const GlyphSet& set = GlyphsForScale(scale);
    const int originX = x * scale;
    const int originY = y * scale;
    const int width = Advance(set, text);
    const Rect deviceClip{clip_.left * scale, clip_.top * scale, clip_.right * scale, clip_.bottom * scale};
    const Colour inkColour = highContrast ? LegibleOn(textColour_, backgroundColour_) : textColour_;
    const std::uint32_t ink = inkColour.Pixel();
    if (textLog_)
        textLog_->push_back({x, y, inkColour, std::string(text), backgroundColour_});
#ifdef __x86_64__
    if (maskedStores) {
        // With its ink inside its cells, a text touches just those inside the clip.
        const Rect cells = Rect{originX, originY, originX + width, originY + set.height}.Intersected(deviceClip);
        if (SetTextRowsMasked(surface_, set, {originX, originY}, text, cells, backgroundColour_.Pixel(), ink)) {
            if (!cells.IsEmpty())
                NoteTouchedDevice(cells);
            return;
        }
    }
#endif
    FillDevice(originX, originY, originX + width, originY + set.height, backgroundColour_.Pixel());
    const std::uint64_t inkPair = std::uint64_t(ink) << 32 | ink;
    const int stride = surface_.Stride();
    // Most glyphs lie wholly inside the clip: their ink is set as their stores of pairs and single
    // pixels give it, without tests.
    const bool rowsInside = originY >= deviceClip.top && originY + set.height <= deviceClip.bottom;
    std::uint32_t* const pixels = surface_.Data();
    int penX = originX;
    for (unsigned char c : text) {
        const Glyph& glyph = set.glyphs[c];
        if (rowsInside && penX + glyph.inkLeft >= deviceClip.left && penX + glyph.inkRight <= deviceClip.right) {
            std::uint32_t* const pen = pixels + std::ptrdiff_t(originY) * stride + penX;
            for (const InkSpot& pair : glyph.pairs)
                std::memcpy(pen + std::ptrdiff_t(pair.row) * stride + pair.x, &inkPair, sizeof inkPair);
            for (const InkSpot& single : glyph.singles)
                pen[std::ptrdiff_t(single.row) * stride + single.x] = ink;
        } else {
            for (const InkRun& run : glyph.runs) {
                const int deviceY = originY + run.row;
                const int from = std::max(penX + run.x, deviceClip.left);
                const int to = std::min(penX + run.x + run.length, deviceClip.right);
                if (deviceY < deviceClip.top || deviceY >= deviceClip.bottom || from >= to)
                    continue;
                std::fill(pixels + std::size_t(deviceY) * stride + from, pixels + std::size_t(deviceY) * stride + to,
                          ink);
            }
        }
        penX += glyph.advance;
    }
    // Ink may reach past the cells, such as a j's tail to the left of its cell.
    if (const Rect inked = InkOf(set, originX, originY, text).Intersected(deviceClip); !inked.IsEmpty())
        NoteTouchedDevice(inked);
}

void DeviceContext::CopyBitmap(int x, int y, const Bitmap& bitmap)
{
    FinishErase();
    const Rect area = Rect{x, y, x + bitmap.width, y + bitmap.height}.Intersected(clip_);
    if (area.IsEmpty())
        return;
    const int scale = surface_.Scale();
    const int stride = surface_.Stride();
    for (int row = area.top; row < area.bottom; ++row) {
        const std::uint32_t* source = bitmap.pixels.data() + std::size_t(row - y) * bitmap.width + (area.left - x);
        std::uint32_t* target = surface_.Data() + std::size_t(row) * scale * stride + std::size_t(area.left) * scale;
        if (scale == 1)
            std::memcpy(target, source, std::size_t(area.Width()) * sizeof(*target));
        else
            for (int column = 0; column < area.Width(); ++column)
                std::fill(target + column * scale, target + (column + 1) * scale, source[column]);
        // Each logical row stands scale device rows high.
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(target + copy * stride, target, std::size_t(area.Width()) * scale * sizeof(*target));
    }
    touched_ = touched_.United(area);
}
