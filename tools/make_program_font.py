#!/usr/bin/python3
"""Makes the program's font, Tallyhex Sans Bold, from the X.Org 75 dpi bitmaps of Helvetica Bold.

    tools/make_program_font.py [FOLDER]

Reads the 12 and 24 pixel strikes (helvB12, helvB24 of the Debian package xfonts-75dpi), renames
the family, redraws the glyphs listed below and writes them as resources/TallyhexSans-Bold-12.bdf
and resources/TallyhexSans-Bold-24.bdf (or into FOLDER). The 12 pixel strike serves scale 1, the
24 pixel one scale 2; docs/font.md says why this face was chosen and what was measured."""
import gzip
import os
import struct
import sys

SOURCE = "/usr/share/fonts/X11/75dpi"
FAMILY = "Tallyhex Sans"
STRIKES = {12: "helvB12-ISO8859-1.pcf.gz", 24: "helvB24-ISO8859-1.pcf.gz"}

# Glyphs redrawn at 12 pixels: (left bearing, advance, rows above the baseline, picture). In
# Helvetica I and l are one bar: serifs tell the capital from the letter. The circles of % stand
# apart from its stroke, the bar of 4 ends a column short, inside the width of the digits, and
# the foot of t turns without a flick, which keeps "Reg.Factor=" inside its place.
REDRAWN = {
    12: {
        "%": (0, 12, 9, """
.###...#...
##.##..#...
##.##.#....
.###..#....
.....#.....
....#..###.
....#.##.##
...#..##.##
...#...###."""),
        "t": (0, 5, 9, """
.##.
.##.
####
.##.
.##.
.##.
.##.
.##.
..##"""),
        "4": (0, 7, 9, """
....##
...###
...###
..#.##
.#..##
#...##
######
....##
....##"""),
        "I": (0, 5, 9, """
####
.##.
.##.
.##.
.##.
.##.
.##.
.##.
####"""),
    },
    24: {
        "I": (1, 9, 19, """
#######
#######
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
..###..
#######
#######"""),
    },
}


def read_pcf(path):
    """The font's ascent and descent and its glyphs by character code, from a PCF file."""
    data = gzip.open(path).read()
    if data[:4] != b"\x01fcp":
        sys.exit("%s: not a PCF font" % path)
    tables = {}
    for k in range(struct.unpack_from("<i", data, 4)[0]):
        kind, _, _, offset = struct.unpack_from("<iiii", data, 8 + 16 * k)
        tables[kind] = offset

    def table(kind):
        offset = tables[kind]
        fmt = struct.unpack_from("<i", data, offset)[0]
        return fmt, ">" if fmt & 4 else "<", offset + 4

    metrics = []
    fmt, order, at = table(4)
    if fmt & 0x100:  # compressed: five bytes a glyph
        for k in range(struct.unpack_from(order + "h", data, at)[0]):
            metrics.append(tuple(b - 0x80 for b in data[at + 2 + 5 * k:at + 7 + 5 * k]))
    else:
        for k in range(struct.unpack_from(order + "i", data, at)[0]):
            metrics.append(struct.unpack_from(order + "hhhhh", data, at + 4 + 12 * k))

    fmt, order, at = table(8)
    count = struct.unpack_from(order + "i", data, at)[0]
    offsets = struct.unpack_from(order + "%di" % count, data, at + 4)
    bitmaps = at + 4 + 4 * count + 16
    pad, unit = 1 << (fmt & 3), 1 << ((fmt >> 4) & 3)
    glyphs = []
    for k in range(count):
        left, right, advance, ascent, descent = metrics[k]
        width = right - left
        stride = ((width + 7) // 8 + pad - 1) // pad * pad
        rows = []
        for y in range(ascent + descent):
            row = bytearray(data[bitmaps + offsets[k] + y * stride:bitmaps + offsets[k] + (y + 1) * stride])
            if unit > 1 and not fmt & 4:
                for u in range(0, len(row), unit):
                    row[u:u + unit] = row[u:u + unit][::-1]
            bits = [(byte >> (7 - b if fmt & 8 else b)) & 1 for byte in row for b in range(8)]
            rows.append(bits[:width])
        glyphs.append((left, advance, ascent, rows))

    fmt, order, at = table(32)
    first, last, first_row, last_row, _ = struct.unpack_from(order + "hhhhh", data, at)
    by_code = {}
    for index, code in enumerate((r << 8) | c for r in range(first_row, last_row + 1) for c in range(first, last + 1)):
        glyph = struct.unpack_from(order + "H", data, at + 10 + 2 * index)[0]
        if glyph != 0xFFFF and 32 <= code <= 255:
            by_code[code] = glyphs[glyph]

    _, order, at = table(256 if 256 in tables else 2)
    ascent, descent = struct.unpack_from(order + "ii", data, at + 8)
    return ascent, descent, by_code


def redraw(glyphs, redrawn):
    for character, (left, advance, ascent, picture) in redrawn.items():
        rows = [[int(c == "#") for c in line] for line in picture.strip().split("\n")]
        glyphs[ord(character)] = (left, advance, ascent, rows)


def space_apart(glyphs):
    """Every glyph's ink starts in its own cell and ends a column before the next one, so that no
    two letters touch: Helvetica's bitmaps run many letters into the next one."""
    for code, (left, advance, above, rows) in glyphs.items():
        if not rows or not rows[0]:
            continue
        if left < 0:
            advance, left = advance - left, 0
        advance = max(advance, left + len(rows[0]) + 1)
        glyphs[code] = (left, advance, above, rows)


def double_layout(glyphs, layout):
    """Every glyph twice as wide as at 12 pixels, so that a text takes the same place at scale 1
    and 2: its ink is centred in its cell and stays inside it with a column to spare; a 12 pixel
    cell too narrow for that is widened."""
    for code, (left, advance, above, rows) in glyphs.items():
        width = len(rows[0]) if rows else 0
        small_left, small_advance, small_above, small_rows = layout[code]
        layout[code] = (small_left, max(small_advance, (width + 2) // 2), small_above, small_rows)
        wanted = 2 * layout[code][1]
        glyphs[code] = (min(max(left + (wanted - advance) // 2, 0), wanted - width - 1), wanted, above, rows)


def write_bdf(path, pixels, ascent, descent, glyphs):
    widest = max(len(rows[0]) if rows else 0 for _, _, _, rows in glyphs.values())
    lines = [
        "STARTFONT 2.1",
        "COMMENT Helvetica Bold of the X.Org 75 dpi fonts, renamed, with glyphs redrawn by",
        "COMMENT tools/make_program_font.py. See TallyhexSans.LICENSE.",
        "FONT -tallyhex-%s-bold-r-normal--%d-%d-75-75-p-0-iso8859-1" % (FAMILY.replace(" ", ""), pixels, pixels * 10),
        "SIZE %d 75 75" % pixels,
        "FONTBOUNDINGBOX %d %d 0 %d" % (widest, ascent + descent, -descent),
        "STARTPROPERTIES 7",
        'FAMILY_NAME "%s"' % FAMILY,
        'WEIGHT_NAME "Bold"',
        "PIXEL_SIZE %d" % pixels,
        "FONT_ASCENT %d" % ascent,
        "FONT_DESCENT %d" % descent,
        'CHARSET_REGISTRY "ISO8859"',
        'CHARSET_ENCODING "1"',
        "ENDPROPERTIES",
        "CHARS %d" % len(glyphs),
    ]
    for code, (left, advance, above, rows) in sorted(glyphs.items()):
        width = len(rows[0]) if rows else 0
        if not width:
            rows, above = [], 0
        lines += ["STARTCHAR C%03d" % code, "ENCODING %d" % code, "SWIDTH %d 0" % (advance * 1000 // pixels),
                  "DWIDTH %d 0" % advance, "BBX %d %d %d %d" % (width, len(rows), left, above - len(rows)), "BITMAP"]
        for row in rows:
            bits = row + [0] * (-len(row) % 8)
            lines.append("".join("%02X" % int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8)))
        lines.append("ENDCHAR")
    lines.append("ENDFONT")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                "..", "resources")
    strikes = {}
    for pixels, name in STRIKES.items():
        strikes[pixels] = read_pcf(os.path.join(SOURCE, name))
        redraw(strikes[pixels][2], REDRAWN[pixels])
    space_apart(strikes[12][2])
    double_layout(strikes[24][2], strikes[12][2])
    for pixels, (ascent, descent, glyphs) in strikes.items():
        write_bdf(os.path.join(folder, "TallyhexSans-Bold-%d.bdf" % pixels), pixels, ascent, descent, glyphs)


if __name__ == "__main__":
    main()
