#!/usr/bin/env python3
"""Draws the program's emblem (BITMAP_1), window icon (HX) and desktop icon.

Writes resources/bitmap_1.png, resources/hx.png and, in resources/icons/,
the desktop icon as scalable.svg and as PNGs of 16 to 256 pixels with a
transparent background: from 32 pixels up from one list of shapes, at 16 and
24 pixels drawn on the pixel grid, where the shapes would blur. Standard
library only and fully deterministic, so running it again reproduces the
committed files.

Usage: tools/make_images.py [resource directory]
"""

import math
import os
import struct
import sys
import zlib

# The classic 16-colour palette; every pixel is one of these exactly.
PALETTE = {
    "black": (0, 0, 0),
    "dark_red": (128, 0, 0),
    "dark_green": (0, 128, 0),
    "olive": (128, 128, 0),
    "navy": (0, 0, 128),
    "purple": (128, 0, 128),
    "teal": (0, 128, 128),
    "light_grey": (192, 192, 192),
    "dark_grey": (128, 128, 128),
    "red": (255, 0, 0),
    "green": (0, 255, 0),
    "yellow": (255, 255, 0),
    "blue": (0, 0, 255),
    "magenta": (255, 0, 255),
    "cyan": (0, 255, 255),
    "white": (255, 255, 255),
}

# 5x7 capitals, digits and signs for the titles.
FONT_5X7 = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}

# 3x5 digits for the numbers printed on the balls.
FONT_3X5 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
}

# The icon's letters: strokes two pixels wide, to stay readable at 32x32.
ICON_FONT = {
    "H": ["##...##", "##...##", "##...##", "##...##", "#######",
          "#######", "##...##", "##...##", "##...##", "##...##"],
    "X": ["##...##", "##...##", ".##.##.", ".##.##.", "..###..",
          "..###..", ".##.##.", ".##.##.", "##...##", "##...##"],
}


class Canvas:
    """A grid of palette colour names with the few shapes the pictures need."""

    def __init__(self, width, height, ground):
        self.width = width
        self.height = height
        self.pixels = [[ground] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rectangle(self, left, top, width, height, colour):
        for y in range(top, top + height):
            for x in range(left, left + width):
                self.put(x, y, colour)

    def shape(self, contains, colour):
        """Fills every pixel whose centre lies inside the shape."""
        for y in range(self.height):
            for x in range(self.width):
                if contains(x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def glyphs(self, text, font, left, top, scale, colour, spacing=1):
        """Draws text in a bitmap font."""
        x = left
        for char in text:
            rows = font[char]
            for row, line in enumerate(rows):
                for column, bit in enumerate(line):
                    if bit == "#":
                        self.rectangle(x + column * scale, top + row * scale,
                                       scale, scale, colour)
            x += (len(rows[0]) + spacing) * scale

    def outline(self, inside, colour):
        """Colours the pixels just outside a region (4-neighbourhood)."""
        edge = []
        for y in range(self.height):
            for x in range(self.width):
                if inside[y][x]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.width and 0 <= ny < self.height \
                            and inside[ny][nx]:
                        edge.append((x, y))
                        break
        for x, y in edge:
            self.put(x, y, colour)


def text_width(text, font, scale, spacing=1):
    glyph_width = len(font[text[0]][0])
    return (len(text) * (glyph_width + spacing) - spacing) * scale


def hexagon(cx, cy, radius, pointy_top):
    """Membership test of a regular hexagon with the given circumradius."""
    half_flat = radius * math.sqrt(3) / 2

    def contains(x, y):
        dx, dy = abs(x - cx), abs(y - cy)
        if pointy_top:
            dx, dy = dy, dx
        # Flat top: |dy| within the flat sides, and the slanted sides.
        return dy <= half_flat and dx * half_flat + dy * radius / 2 \
            <= radius * half_flat

    return contains


def disc(cx, cy, radius):
    # A little extra radius rounds off the lone pixels at the four poles.
    limit = (radius + 0.3) ** 2
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= limit


def region(canvas, contains):
    return [[contains(x + 0.5, y + 0.5) for x in range(canvas.width)]
            for y in range(canvas.height)]


def draw_text_with_shadow(canvas, text, font, left, top, scale, colour,
                          shadow):
    canvas.glyphs(text, font, left + max(1, scale // 2),
                  top + max(1, scale // 2), scale, shadow)
    canvas.glyphs(text, font, left, top, scale, colour)


def draw_ball(canvas, cx, cy, radius, body, shade, number):
    """A lotto ball: shaded body, black rim, white label disc with a number."""
    canvas.outline(region(canvas, disc(cx, cy, radius)), "black")
    canvas.shape(disc(cx, cy, radius), shade)
    # The lit part is the body seen from the upper left.
    offset = radius * 0.22
    lit = disc(cx - offset, cy - offset, radius * 0.92)
    canvas.shape(lambda x, y: disc(cx, cy, radius)(x, y) and lit(x, y), body)
    label_radius = radius * 0.62
    canvas.shape(disc(cx, cy, label_radius), "white")
    digits = str(number)
    width = text_width(digits, FONT_3X5, 1)
    canvas.glyphs(digits, FONT_3X5, int(round(cx - width / 2)),
                  int(round(cy - 2.5)), 1, "black")
    # A glint on the rim, upper left.
    gx = int(cx - radius * 0.62)
    gy = int(cy - radius * 0.62)
    canvas.put(gx, gy, "white")
    canvas.put(gx + 1, gy, "white")
    canvas.put(gx, gy + 1, "white")


def draw_tally(canvas, left, top, height, stroke, cross):
    """Four upright strokes struck through by a fifth: a count of five."""
    for index in range(4):
        canvas.rectangle(left + index * 5, top, 2, height, stroke)
    span = 21
    for step in range(span):
        y = top + height - 3 - (step * (height - 4)) // (span - 1)
        canvas.rectangle(left - 2 + step, y, 1, 3, cross)


def make_emblem():
    width, height = 163, 179
    canvas = Canvas(width, height, "navy")
    centre = width / 2

    # Title.
    title_scale = 3
    title = "TALLYHEX"
    title_left = int(round(centre - text_width(title, FONT_5X7, title_scale)
                           / 2))
    draw_text_with_shadow(canvas, title, FONT_5X7, title_left, 6, title_scale,
                          "yellow", "dark_red")
    subtitle = "ANALYZER"
    subtitle_left = int(round(centre - text_width(subtitle, FONT_5X7, 1, 2)
                              / 2))
    canvas.glyphs(subtitle, FONT_5X7, subtitle_left, 33, 1, "cyan", 2)

    # The hexagon: a yellow rim round a teal face.
    hex_cx, hex_cy = centre, 94.5
    canvas.shape(hexagon(hex_cx + 3, hex_cy + 3, 54, False), "black")
    canvas.shape(hexagon(hex_cx, hex_cy, 54, False), "yellow")
    canvas.shape(hexagon(hex_cx, hex_cy, 50, False), "olive")
    canvas.shape(hexagon(hex_cx, hex_cy, 47, False), "teal")

    game = "6/54"
    game_scale = 3
    game_left = int(round(hex_cx - text_width(game, FONT_5X7, game_scale)
                          / 2))
    draw_text_with_shadow(canvas, game, FONT_5X7, game_left, 71, game_scale,
                          "white", "black")
    for tally_left in (int(hex_cx) - 22, int(hex_cx) + 6):
        draw_tally(canvas, tally_left, 99, 13, "light_grey", "yellow")

    # The bonus ball sits on the hexagon's lower right rim.
    draw_ball(canvas, 131.5, 121.5, 14, "red", "dark_red", 9)

    # The six numbers of a draw.
    balls = [("red", "dark_red", 3), ("yellow", "olive", 11),
             ("green", "dark_green", 19), ("cyan", "teal", 27),
             ("magenta", "purple", 40), ("light_grey", "dark_grey", 54)]
    ball_radius = 10
    gap = 3
    row_width = len(balls) * 2 * ball_radius + (len(balls) - 1) * gap
    left = centre - row_width / 2
    for index, (body, shade, number) in enumerate(balls):
        cx = left + ball_radius + index * (2 * ball_radius + gap)
        draw_ball(canvas, cx, 163.5, ball_radius, body, shade, number)
    return canvas


def make_icon():
    canvas = Canvas(32, 32, "navy")
    canvas.shape(hexagon(16, 16, 16, True), "yellow")
    canvas.shape(hexagon(16, 16, 14, True), "red")
    canvas.shape(hexagon(16, 16, 13, True), "dark_red")
    draw_text_with_shadow(canvas, "HX", ICON_FONT, 9, 11, 1, "white",
                          "black")
    return canvas


def png_file(width, height, rows, colour_type):
    """A PNG of 8-bit samples; rows holds each row's bytes, colour type 2 is
    RGB and 6 is RGBA."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + \
            struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def canvas_png(canvas):
    """The canvas as an RGB PNG: the program reads its pictures as PNG."""
    rows = [bytes(channel for name in row for channel in PALETTE[name])
            for row in canvas.pixels]
    return png_file(canvas.width, canvas.height, rows, 2)


# The desktop icon: the window icon's design (a pointy-top hexagon with a
# yellow rim and the letters HX with a shadow) as convex polygons on a grid of
# 256 units, painted in order over a transparent ground.
DESKTOP_ICON_UNITS = 256
DESKTOP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def hexagon_corners(cx, cy, radius):
    return [(cx + radius * math.cos(math.radians(90 + 60 * k)),
             cy - radius * math.sin(math.radians(90 + 60 * k)))
            for k in range(6)]


def box(left, top, width, height):
    return [(left, top), (left + width, top), (left + width, top + height),
            (left, top + height)]


def desktop_icon_shapes():
    letters = [
        box(72, 88, 16, 80), box(112, 88, 16, 80), box(88, 120, 24, 16),
        [(136, 88), (155, 88), (192, 168), (173, 168)],
        [(173, 88), (192, 88), (155, 168), (136, 168)],
    ]
    shadow = 6

    def shifted(polygon):
        return [(x + shadow, y + shadow) for x, y in polygon]

    return ([(hexagon_corners(128, 128, 126), "yellow"),
             (hexagon_corners(128, 128, 110), "red"),
             (hexagon_corners(128, 128, 102), "dark_red")]
            + [(shifted(letter), "black") for letter in letters]
            + [(letter, "white") for letter in letters])


def svg_text(shapes):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{DESKTOP_ICON_UNITS}" '
             f'height="{DESKTOP_ICON_UNITS}" '
             f'viewBox="0 0 {DESKTOP_ICON_UNITS} {DESKTOP_ICON_UNITS}">']
    for polygon, colour in shapes:
        points = " ".join(f"{x:.2f},{y:.2f}" for x, y in polygon)
        r, g, b = PALETTE[colour]
        lines.append(f'  <polygon points="{points}" fill="#{r:02X}{g:02X}{b:02X}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def convex_span(polygon, y):
    """Where the horizontal line at y crosses a convex polygon, or None."""
    crossings = []
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 <= y < y1) or (y1 <= y < y0):
            crossings.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    if len(crossings) < 2:
        return None
    return min(crossings), max(crossings)


def coverage(polygon, size, rows_per_pixel=16):
    """The share of each pixel that the polygon covers, exact across and
    sampled on rows_per_pixel lines down each pixel."""
    scale = size / DESKTOP_ICON_UNITS
    polygon = [(x * scale, y * scale) for x, y in polygon]
    covered = [[0.0] * size for _ in range(size)]
    for sample in range(size * rows_per_pixel):
        span = convex_span(polygon, (sample + 0.5) / rows_per_pixel)
        if span is None:
            continue
        left, right = max(span[0], 0.0), min(span[1], float(size))
        row = covered[sample // rows_per_pixel]
        for x in range(int(left), min(int(math.ceil(right)), size)):
            overlap = min(right, x + 1) - max(left, x)
            row[x] += overlap / rows_per_pixel
    return covered


def desktop_icon_png(shapes, size):
    """Paints the shapes in order with "over" compositing on transparency."""
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for polygon, colour in shapes:
        rgb = PALETTE[colour]
        for y, row in enumerate(coverage(polygon, size)):
            for x, alpha in enumerate(row):
                if alpha <= 0:
                    continue
                alpha = min(alpha, 1.0)
                r, g, b, a = pixels[y][x]
                out = alpha + a * (1 - alpha)
                mixed = [(c * alpha + d * a * (1 - alpha)) / out
                         for c, d in zip(rgb, (r, g, b))]
                pixels[y][x] = (*mixed, out)
    rows = [bytes(int(round(v)) if i < 3 else int(round(v * 255))
                  for p in row for i, v in enumerate(p))
            for row in pixels]
    return png_file(size, size, rows, 6)


# The desktop icon at 16 and 24 pixels, fitted to the pixels: the hexagon's
# half widths row by row from the top (the lower half mirrors them), its rim
# and ring, and letters with strokes of whole pixels and their shadow.
SMALL_ICONS = {
    16: {"half_widths": (1, 3, 4, 6, 7, 7, 7, 7), "ring": None, "shadow": False,
         "letters": (3, 5, ["#..#.#...#",
                            "#..#..#.#.",
                            "####...#..",
                            "#..#..#.#.",
                            "#..#.#...#"])},
    24: {"half_widths": (1, 3, 4, 6, 8, 9, 10, 10, 10, 10, 10, 10),
         "ring": "red", "shadow": True,
         "letters": (5, 8, ["##..##..##..##",
                            "##..##..##..##",
                            "##..##...####.",
                            "######....##..",
                            "######....##..",
                            "##..##...####.",
                            "##..##..##..##",
                            "##..##..##..##"])},
}


def small_desktop_icon_png(size):
    """The desktop icon drawn pixel by pixel for a small size."""
    design = SMALL_ICONS[size]
    halves = design["half_widths"]
    half_widths = list(halves) + list(reversed(halves))
    centre = size // 2

    def inside(x, y):
        return 0 <= y < size and centre - half_widths[y] <= x < centre + \
            half_widths[y]

    def edge(x, y, within):
        return within(x, y) and not all(
            within(x + dx, y + dy)
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    canvas = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if edge(x, y, inside):
                canvas[y][x] = "yellow"
            elif inside(x, y):
                canvas[y][x] = "dark_red"
    if design["ring"]:
        def within_rim(x, y):
            return inside(x, y) and canvas[y][x] != "yellow"
        for y in range(size):
            for x in range(size):
                if edge(x, y, within_rim):
                    canvas[y][x] = design["ring"]
    left, top, rows = design["letters"]
    strokes = (("black", 1), ("white", 0)) if design["shadow"] else \
        (("white", 0),)
    for colour, shift in strokes:
        for row, line in enumerate(rows):
            for column, bit in enumerate(line):
                if bit == "#":
                    canvas[top + row + shift][left + column + shift] = colour
    png_rows = [bytes(channel for name in row for channel in
                      ((0, 0, 0, 0) if name is None
                       else (*PALETTE[name], 255)))
                for row in canvas]
    return png_file(size, size, png_rows, 6)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else \
        os.path.join(here, "..", "resources")
    os.makedirs(os.path.join(target, "icons"), exist_ok=True)
    shapes = desktop_icon_shapes()
    outputs = {
        "bitmap_1.png": canvas_png(make_emblem()),
        "hx.png": canvas_png(make_icon()),
        "icons/scalable.svg": svg_text(shapes).encode(),
    }
    for size in DESKTOP_ICON_SIZES:
        outputs[f"icons/{size}.png"] = small_desktop_icon_png(size) \
            if size in SMALL_ICONS else desktop_icon_png(shapes, size)
    for name, data in outputs.items():
        with open(os.path.join(target, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
