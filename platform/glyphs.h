#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Pre-rasterised glyphs of the program's font at one device scale: every character is
// rasterised once, without anti-aliasing, so that text costs no more than copying its masks.
// Private to the drawing layer.

struct Glyph {
    int advance = 0;       // device pixels to the next character
    int left = 0;          // mask column 0 relative to the pen position (may be negative)
    int width = 0;         // mask columns
    std::vector<std::uint8_t> mask;  // height rows of width cells, 1 = ink
};

struct GlyphSet {
    int height = 0;  // the full cell height, space above capitals included
    std::array<Glyph, 256> glyphs;
};

const GlyphSet& GlyphsForScale(int scale);
