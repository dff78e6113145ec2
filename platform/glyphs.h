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
    // Where the ink lies inside the cell (none left of the pen position, past the advance, above
    // or below the cell) and within InkMaskPixels of the pen position, the same ink as a mask of
    // bits a row, bit i the pixel i to the right of the pen position, for every row of the cell
    // and as many more as make the set's maskRows (none for a blank): a text's rows are drawn
    // whole from them.
    bool inkInCell = false;
    std::vector<std::uint64_t> inkMasks;
};

// The widest ink a glyph's masks hold.
constexpr int InkMaskPixels = 64;

struct GlyphSet {
    int height = 0;  // the full cell height, space above capitals included
    int maskRows = 0;  // the cell's rows in the glyphs' masks, rounded up to a multiple of 8
    std::array<Glyph, 256> glyphs;
};

const GlyphSet& GlyphsForScale(int scale);
