#include "platform/glyphs.h"

#include "platform/font.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// One glyph of a strike as its BDF text gives it.
struct StrikeGlyph {
    int advance = 0;
    int left = 0;  // the bitmap's first column, from the pen position
    int top = 0;  // the bitmap's first row, counted upwards from the baseline
    std::vector<std::string> rows;  // '#' ink, '.' ground
};

struct Strike {
    int ascent = 0;
    int descent = 0;
    std::array<StrikeGlyph, 256> glyphs;
};

// The numbers after the first word of a line.
std::vector<int> Numbers(std::string_view line)
{
    std::vector<int> numbers;
    std::size_t at = line.find(' ');
    while (at != std::string_view::npos && at < line.size()) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            break;
        int value = 0;
        const auto [end, error] = std::from_chars(line.data() + at, line.data() + line.size(), value);
        if (error != std::errc())
            break;
        numbers.push_back(value);
        at = std::size_t(end - line.data());
    }
    return numbers;
}

bool Starts(std::string_view line, std::string_view word)
{
    return line.substr(0, word.size()) == word && (line.size() == word.size() || line[word.size()] == ' ');
}

// Reads a strike of the program's font. The strikes are built into the program, so one that
// cannot be read is a fault of the build: the program stops and names it.
Strike ReadStrike(int pixelSize)
{
    const std::string_view text = ProgramFontStrike(pixelSize);
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "tallyhex: the %d pixel strike of the program font is broken: %s\n", pixelSize, what);
        std::abort();
    };
    Strike strike;
    StrikeGlyph glyph;
    int code = -1;
    int height = -1;  // of the bitmap, once its size is given
    int width = 0;
    bool inBitmap = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (inBitmap && int(glyph.rows.size()) < height) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                int nibble = 0;
                if (std::size_t(x / 4) >= line.size()
                    || std::from_chars(&line[x / 4], &line[x / 4] + 1, nibble, 16).ec != std::errc())
                    fail("a bitmap row is too short");
                row += (nibble >> (3 - x % 4)) & 1 ? '#' : '.';
            }
            glyph.rows.push_back(std::move(row));
            continue;
        }
        const std::vector<int> numbers = Numbers(line);
        if (Starts(line, "FONT_ASCENT") && numbers.size() == 1) {
            strike.ascent = numbers[0];
        } else if (Starts(line, "FONT_DESCENT") && numbers.size() == 1) {
            strike.descent = numbers[0];
        } else if (Starts(line, "ENCODING") && numbers.size() == 1) {
            code = numbers[0];
        } else if (Starts(line, "DWIDTH") && !numbers.empty()) {
            glyph.advance = numbers[0];
        } else if (Starts(line, "BBX") && numbers.size() == 4) {
            width = numbers[0];
            height = numbers[1];
            glyph.left = numbers[2];
            glyph.top = numbers[3] + numbers[1];
        } else if (Starts(line, "BITMAP")) {
            if (height < 0)
                fail("a bitmap without its size");
            inBitmap = true;
        } else if (Starts(line, "ENDCHAR")) {
            if (code < 0 || code > 255 || int(glyph.rows.size()) != height)
                fail("a character without its code or with a short bitmap");
            strike.glyphs[std::size_t(code)] = std::move(glyph);
            glyph = {};
            code = -1;
            height = -1;
            inBitmap = false;
        }
    }
    if (strike.ascent <= 0 || strike.descent < 0 || strike.glyphs[' '].advance <= 0)
        fail("no ascent, descent or blank");
    return strike;
}

// The 24 pixel strike, read only when a scale draws it.
const Strike& DetailedStrike()
{
    static const Strike detailed = ReadStrike(2 * ProgramFontPixels);
    return detailed;
}

// The glyphs at a scale. Every scale keeps the layout of scale 1, each cell scale times as wide
// and high, so that a text fits its place alike at every scale: an even scale draws the glyphs
// of the 24 pixel strike, whose cells are twice those of the 12 pixel one, each pixel as a block
// of scale / 2 by scale / 2 device pixels, an odd scale those of the 12 pixel strike.
std::unique_ptr<GlyphSet> Compose(int scale)
{
    static const Strike layout = ReadStrike(ProgramFontPixels);
    const bool even = scale % 2 == 0;
    const Strike& drawn = even ? DetailedStrike() : layout;
    const int block = even ? scale / 2 : scale;
    auto set = std::make_unique<GlyphSet>();
    set->height = (layout.ascent + layout.descent) * scale;
    set->maskRows = (set->height + 7) / 8 * 8;
    const int baseline = layout.ascent * scale;
    for (int code = 0; code < 256; ++code) {
        const bool shown = code >= 32 && code != 127 && layout.glyphs[std::size_t(code)].advance > 0;
        const int used = shown ? code : ' ';
        const StrikeGlyph& glyph = drawn.glyphs[std::size_t(used)];
        Glyph& out = set->glyphs[std::size_t(code)];
        out.advance = layout.glyphs[std::size_t(used)].advance * scale;
        for (std::size_t row = 0; row < glyph.rows.size(); ++row) {
            const std::string& pixels = glyph.rows[row];
            for (std::size_t x = 0; x < pixels.size();) {
                if (pixels[x] != '#') {
                    ++x;
                    continue;
                }
                const std::size_t start = x;
                while (x < pixels.size() && pixels[x] == '#')
                    ++x;
                const int left = (glyph.left + int(start)) * block;
                const int length = int(x - start) * block;
                for (int copy = 0; copy < block; ++copy)
                    out.runs.push_back({baseline - (glyph.top - int(row)) * block + copy, left, length});
                if (out.runs.size() == std::size_t(block) || left < out.inkLeft)  // the first run or further left
                    out.inkLeft = left;
                out.inkRight = std::max(out.inkRight, left + length);
            }
        }
        std::stable_sort(out.runs.begin(), out.runs.end(),
                         [](const InkRun& a, const InkRun& b) { return a.row < b.row; });
        out.inkInCell = out.inkLeft >= 0 && out.inkRight <= std::min(out.advance, InkMaskPixels)
            && (out.runs.empty() || (out.runs.front().row >= 0 && out.runs.back().row < set->height));
        if (out.inkInCell && !out.runs.empty()) {
            out.inkMasks.assign(std::size_t(set->maskRows), 0);
            for (const InkRun& run : out.runs)
                out.inkMasks[std::size_t(run.row)] |= (~std::uint64_t(0) >> (64 - run.length)) << run.x;
        }
        for (const InkRun& run : out.runs) {
            const auto spot = [&run](int x) { return InkSpot{std::int16_t(run.row), std::int16_t(run.x + x)}; };
            if (run.length == 1) {
                out.singles.push_back(spot(0));
                continue;
            }
            for (int x = 0; x + 2 <= run.length; x += 2)
                out.pairs.push_back(spot(x));
            if (run.length % 2 != 0)
                out.pairs.push_back(spot(run.length - 2));
        }
    }
    return set;
}

}  // namespace

const GlyphSet& GlyphsForScale(int scale)
{
    // Nearly every text of a run is drawn or measured at one scale: its set is kept at hand.
    static int lastScale = 0;
    static const GlyphSet* last = nullptr;
    if (scale == lastScale)
        return *last;
    static std::map<int, std::unique_ptr<GlyphSet>> sets;
    auto& set = sets[scale];
    if (!set)
        set = Compose(scale);
    lastScale = scale;
    last = set.get();
    return *last;
}
