#pragma once

#include <string>

// A number right-aligned in a field: blanks in front up to width characters; a number longer
// than the field is written in full, and a width of 0 adds no blanks.
std::string NumberField(long value, int width);

// Blanks in front of a text until it has at least width characters.
std::string LeftPadded(std::string text, int width);

// A real with a fixed number of decimals and no padding: |value| rounded to the nearest
// multiple of 10^-decimals, a half rounding up in magnitude, at least one digit before the
// point, and "-" in front of any negative value, also when its rounded digits are all zero.
std::string FixedPoint(double value, int decimals);

// Widens a text with one blank on each side until it has at least length characters, so
// that it covers a shorter text drawn earlier at the same place.
std::string Widened(std::string text, std::size_t length);

// A number of a draw in a cell of four characters: a blank, the number right-aligned in two
// characters, a blank (" 7 ", " 23 "); an empty slot, 0, shows "  0 ".
std::string NumberCell(int number);
