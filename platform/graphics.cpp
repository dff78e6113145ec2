#include "platform/graphics.h"

#include "platform/glyphs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

Surface::Surface(int width, int height, int scale)
    : width_(width), height_(height), scale_(scale),
      pixels_(std::size_t(width) * scale * height * scale, White.Pixel())
{
}

Colour Surface::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Black;
    return Colour::FromPixel(pixels_[std::size_t(y) * scale_ * DeviceWidth() + std::size_t(x) * scale_]);
}

void Surface::FillRect(const Rect& rect, Colour colour)
{
    DeviceContext dc(*this, Bounds());
    dc.SelectPen({PenStyle::Solid, 1, colour});
    dc.SelectBrush({colour});
    dc.Rectangle(rect.left, rect.top, rect.right, rect.bottom);
}

int TextWidth(std::string_view text)
{
    const GlyphSet& set = GlyphsForScale(1);
    int width = 0;
    for (unsigned char c : text)
        width += set.glyphs[c].advance;
    return width;
}

int TextHeight() { return GlyphsForScale(1).height; }

DeviceContext::DeviceContext(Surface& surface, const Rect& clip, std::vector<DrawnText>* textLog)
    : surface_(surface), clip_(clip.Intersected(surface.Bounds())), textLog_(textLog)
{
}

Pen DeviceContext::SelectPen(const Pen& pen)
{
    Pen previous = pen_;
    pen_ = pen;
    return previous;
}

Brush DeviceContext::SelectBrush(const Brush& brush)
{
    Brush previous = brush_;
    brush_ = brush;
    return previous;
}

namespace {

// Fills a block of device pixels, already clipped. Wide rows go to the C library's wmemset,
// which fills 32-bit units many at a time (wchar_t is a 32-bit unit here).
inline void FillBlock(Surface& surface, int left, int top, int width, int height, std::uint32_t pixel)
{
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    const int stride = surface.DeviceWidth();
    std::uint32_t* row = surface.Data() + std::size_t(top) * stride + left;
    for (; height > 0; --height, row += stride) {
        if (width < 16)
            for (int x = 0; x < width; ++x)
                row[x] = pixel;
        else
            std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(pixel), std::size_t(width));
    }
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
    touched_ = touched_.United(Rect{left / scale, top / scale, (right + scale - 1) / scale,
                                    (bottom + scale - 1) / scale});
}

Rect DeviceContext::FillClipped(const Rect& rect, std::uint32_t pixel)
{
    const Rect area = rect.Intersected(clip_);
    if (area.IsEmpty())
        return area;
    const int scale = surface_.Scale();
    FillBlock(surface_, area.left * scale, area.top * scale, area.Width() * scale, area.Height() * scale, pixel);
    return area;
}

void DeviceContext::FillLogical(const Rect& rect, Colour colour)
{
    touched_ = touched_.United(FillClipped(rect, colour.Pixel()));
}

// A pen wider than one pixel covers a band centred on the one-pixel path, across the path's
// main direction; an even width puts the odd pixel below or to the right.
Rect DeviceContext::PenBand(int x, int y, bool xMajor) const
{
    const int before = (pen_.width - 1) / 2;
    const int after = pen_.width / 2;
    if (xMajor)
        return {x, y - before, x + 1, y + after + 1};
    return {x - before, y, x + after + 1, y + 1};
}

void DeviceContext::LineTo(int x2, int y2)
{
    const auto [x1, y1] = position_;
    position_ = {x2, y2};
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx == 0 && dy == 0)
        return;
    const bool xMajor = dx >= dy;
    const int before = (pen_.width - 1) / 2;
    const int after = pen_.width / 2;

    // Straight solid lines are one filled band: the common case, kept cheap.
    if (pen_.style == PenStyle::Solid && (dx == 0 || dy == 0)) {
        if (dy == 0) {
            const int left = x2 > x1 ? x1 : x2 + 1;
            const int right = x2 > x1 ? x2 : x1 + 1;
            FillLogical({left, y1 - before, right, y1 + after + 1}, pen_.colour);
        } else {
            const int top = y2 > y1 ? y1 : y2 + 1;
            const int bottom = y2 > y1 ? y2 : y1 + 1;
            FillLogical({x1 - before, top, x1 + after + 1, bottom}, pen_.colour);
        }
        return;
    }

    const std::uint32_t pixel = pen_.colour.Pixel();
    // A thin pen at one device pixel per logical pixel sets single pixels: done in place.
    const bool singlePixels = pen_.width == 1 && surface_.Scale() == 1;
    const int stride = surface_.DeviceWidth();
    const int stepX = x2 > x1 ? 1 : -1;
    const int stepY = y2 > y1 ? 1 : -1;
    int error = (xMajor ? dx : dy) / 2;
    int x = x1;
    int y = y1;
    const int steps = xMajor ? dx : dy;
    // The path runs one way in x and in y, so its first and last bands bound all of it.
    const Rect firstBand = PenBand(x, y, xMajor);
    Rect lastBand = firstBand;
    for (int i = 0; i < steps; ++i) {
        if (pen_.style == PenStyle::Solid || i % 2 == 0) {
            lastBand = PenBand(x, y, xMajor);
            if (!singlePixels)
                FillClipped(lastBand, pixel);
            else if (clip_.Contains({x, y}))
                surface_.Data()[std::size_t(y) * stride + x] = pixel;
        }
        if (xMajor) {
            x += stepX;
            error -= dy;
            if (error < 0) {
                y += stepY;
                error += dx;
            }
        } else {
            y += stepY;
            error -= dx;
            if (error < 0) {
                x += stepX;
                error += dy;
            }
        }
    }
    touched_ = touched_.United(firstBand.United(lastBand).Intersected(clip_));
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    FillLogical({left, top, right, bottom}, brush_.colour);
    const int before = (pen_.width - 1) / 2;
    const int after = pen_.width / 2;
    const int outerLeft = left - before;
    const int outerRight = right - 1 + after + 1;
    FillLogical({outerLeft, top - before, outerRight, top + after + 1}, pen_.colour);
    FillLogical({outerLeft, bottom - 1 - before, outerRight, bottom + after}, pen_.colour);
    FillLogical({outerLeft, top - before, left + after + 1, bottom + after}, pen_.colour);
    FillLogical({right - 1 - before, top - before, outerRight, bottom + after}, pen_.colour);
}

void DeviceContext::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight)
{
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

void DeviceContext::TextOut(int x, int y, std::string_view text)
{
    const int scale = surface_.Scale();
    const GlyphSet& set = GlyphsForScale(scale);
    const int originX = x * scale;
    const int originY = y * scale;
    int cellWidth = 0;
    for (unsigned char c : text)
        cellWidth += set.glyphs[c].advance;
    FillDevice(originX, originY, originX + cellWidth, originY + set.height, backgroundColour_.Pixel());

    const Rect deviceClip{clip_.left * scale, clip_.top * scale, clip_.right * scale, clip_.bottom * scale};
    const std::uint32_t ink = textColour_.Pixel();
    const int stride = surface_.DeviceWidth();
    int penX = originX;
    for (unsigned char c : text) {
        const Glyph& glyph = set.glyphs[c];
        for (int row = 0; row < set.height; ++row) {
            const int deviceY = originY + row;
            if (deviceY < deviceClip.top || deviceY >= deviceClip.bottom)
                continue;
            const std::uint8_t* cells = glyph.mask.data() + std::size_t(row) * glyph.width;
            std::uint32_t* line = surface_.Data() + std::size_t(deviceY) * stride;
            for (int column = 0; column < glyph.width; ++column) {
                const int deviceX = penX + glyph.left + column;
                if (cells[column] && deviceX >= deviceClip.left && deviceX < deviceClip.right)
                    line[deviceX] = ink;
            }
        }
        penX += glyph.advance;
    }
    if (textLog_)
        textLog_->push_back({x, y, textColour_, std::string(text)});
}

void DeviceContext::CopyBitmap(int x, int y, const Bitmap& bitmap)
{
    const Rect area = Rect{x, y, x + bitmap.width, y + bitmap.height}.Intersected(clip_);
    if (area.IsEmpty())
        return;
    const int scale = surface_.Scale();
    const int stride = surface_.DeviceWidth();
    for (int row = area.top; row < area.bottom; ++row) {
        const std::uint32_t* source = bitmap.pixels.data() + std::size_t(row - y) * bitmap.width + (area.left - x);
        std::uint32_t* target = surface_.Data() + std::size_t(row) * scale * stride + std::size_t(area.left) * scale;
        for (int column = 0; column < area.Width(); ++column)
            std::fill(target + column * scale, target + (column + 1) * scale, source[column]);
        // Each logical row stands scale device rows high.
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(target + copy * stride, target, std::size_t(area.Width()) * scale * sizeof(*target));
    }
    touched_ = touched_.United(area);
}
