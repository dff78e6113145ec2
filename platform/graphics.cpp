#include "platform/graphics.h"

#include "platform/glyphs.h"

#include <cmath>
#include <cstdlib>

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

void DeviceContext::FillDevice(int left, int top, int right, int bottom, std::uint32_t pixel)
{
    const int scale = surface_.Scale();
    left = std::max(left, clip_.left * scale);
    top = std::max(top, clip_.top * scale);
    right = std::min(right, clip_.right * scale);
    bottom = std::min(bottom, clip_.bottom * scale);
    if (right <= left || bottom <= top)
        return;
    const int stride = surface_.DeviceWidth();
    std::uint32_t* row = surface_.Data() + std::size_t(top) * stride;
    for (int y = top; y < bottom; ++y, row += stride)
        std::fill(row + left, row + right, pixel);
    touched_ = touched_.United(Rect{left / scale, top / scale, (right + scale - 1) / scale,
                                    (bottom + scale - 1) / scale});
}

void DeviceContext::FillLogical(const Rect& rect, Colour colour)
{
    const int scale = surface_.Scale();
    FillDevice(rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale, colour.Pixel());
}

// A pen wider than one pixel covers a band centred on the one-pixel path, across the path's
// main direction; an even width puts the odd pixel below or to the right.
void DeviceContext::PlotPenPixel(int x, int y, bool xMajor)
{
    const int before = (pen_.width - 1) / 2;
    const int after = pen_.width / 2;
    if (xMajor)
        FillLogical({x, y - before, x + 1, y + after + 1}, pen_.colour);
    else
        FillLogical({x - before, y, x + after + 1, y + 1}, pen_.colour);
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

    const int stepX = x2 > x1 ? 1 : -1;
    const int stepY = y2 > y1 ? 1 : -1;
    int error = (xMajor ? dx : dy) / 2;
    int x = x1;
    int y = y1;
    const int steps = xMajor ? dx : dy;
    for (int i = 0; i < steps; ++i) {
        if (pen_.style == PenStyle::Solid || i % 2 == 0)
            PlotPenPixel(x, y, xMajor);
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
    const int scale = surface_.Scale();
    for (int row = 0; row < bitmap.height; ++row)
        for (int column = 0; column < bitmap.width; ++column) {
            const int left = (x + column) * scale;
            const int top = (y + row) * scale;
            FillDevice(left, top, left + scale, top + scale,
                       bitmap.pixels[std::size_t(row) * bitmap.width + column]);
        }
}
