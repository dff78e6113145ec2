#include "platform/glyphs.h"

#include "platform/font.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <array>
#include <map>
#include <memory>

namespace {

std::unique_ptr<GlyphSet> Rasterise(int scale)
{
    const QFont& font = ProgramFont(scale);
    const QFontMetrics metrics(font);
    auto set = std::make_unique<GlyphSet>();
    set->height = metrics.height();
    // Every character in a cell of its own along one strip, painted by one painter (a painter
    // per character made this the slowest part of starting up), with room on both sides of
    // each cell for glyphs that reach past their advance.
    const int margin = metrics.height();
    std::array<QChar, 256> characters;
    std::array<int, 256> cellLeft;
    int stripWidth = 0;
    for (int code = 0; code < 256; ++code) {
        characters[code] = code < 32 || code == 127 ? QChar(' ') : QChar::fromLatin1(char(code));
        set->glyphs[code].advance = metrics.horizontalAdvance(characters[code]);
        cellLeft[code] = stripWidth;
        stripWidth += set->glyphs[code].advance + 2 * margin;
    }
    QImage image(stripWidth, set->height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::white);
        for (int code = 0; code < 256; ++code)
            painter.drawText(cellLeft[code] + margin, metrics.ascent(), QString(characters[code]));
    }
    for (int code = 0; code < 256; ++code) {
        Glyph& glyph = set->glyphs[code];
        const int cellWidth = glyph.advance + 2 * margin;
        for (int y = 0; y < set->height; ++y) {
            const QRgb* cell = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + cellLeft[code];
            const auto inked = [&](int x) { return qGray(cell[x]) >= 128; };
            for (int x = 0; x < cellWidth;) {
                if (!inked(x)) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < cellWidth && inked(x))
                    ++x;
                glyph.runs.push_back({y, start - margin, x - start});
                if (glyph.runs.size() == 1 || start - margin < glyph.inkLeft)
                    glyph.inkLeft = start - margin;
                glyph.inkRight = std::max(glyph.inkRight, x - margin);
            }
        }
    }
    return set;
}

}  // namespace

const GlyphSet& GlyphsForScale(int scale)
{
    static std::map<int, std::unique_ptr<GlyphSet>> sets;
    auto& set = sets[scale];
    if (!set)
        set = Rasterise(scale);
    return *set;
}
