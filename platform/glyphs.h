#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The glyphs of the program's font at one device scale, read once from its bitmap strikes and
// kept as their runs of ink, so that text costs no more than filling those runs. Private to the
// drawing layer.

// Ink on one row of a glyph, from x (relative to the pen position; may be negative) for length
// device pixels.
struct InkRun {
    int row = 0;
    int x = 0;
    int length = 0;
};

struct Glyph {
    int advance = 0;  // device pixels to the next character
    std::vector<InkRun> runs;  // by row, top to bottom
    int inkLeft = 0;  // the columns the runs cover, relative to the pen position
    int inkRight = 0;
};

struct GlyphSet {
    int height = 0;  // the full cell height, space above capitals included
    std::array<Glyph, 256> glyphs;
};

const GlyphSet& GlyphsForScale(int scale);
