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

// A pixel of ink, or the first of two, relative to the pen position; small, as a set holds
// thousands of them.
struct InkSpot {
    std::int16_t row = 0;
    std::int16_t x = 0;
};

struct Glyph {
    int advance = 0;  // device pixels to the next character
    std::vector<InkRun> runs;  // by row, top to bottom
    // The same ink as stores of two pixels and of one: each run of two or more pixels as pairs,
    // the last pair of an odd run overlapping the one before; each run of one as a single pixel.
    // Two loops of stores, not one of runs of ever changing lengths, whose ends the processor
    // mispredicts.
    std::vector<InkSpot> pairs;
    std::vector<InkSpot> singles;
    int inkLeft = 0;  // the columns the runs cover, relative to the pen position
    int inkRight = 0;
};

struct GlyphSet {
    int height = 0;  // the full cell height, space above capitals included
    std::array<Glyph, 256> glyphs;
};

const GlyphSet& GlyphsForScale(int scale);
