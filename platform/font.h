#pragma once

#include <string>

// The one font of the program, for its surfaces, push buttons, menus and dialogs: DejaVu Sans
// Condensed Bold at 13 pixels, rasterised without anti-aliasing. It is built into the program
// (resources/DejaVuSansCondensed-Bold.ttf, its licence beside it), installed for the toolkit under
// a family name of the program's own and never looked up among the machine's fonts, so that every
// text has the same width, and so fits where it is placed, on any machine. At 13 pixels the dots
// of i and j stand apart from their stems.
class QFont;

// Installs the built-in font for the toolkit, once; false, with the reason, when it cannot be.
bool LoadProgramFont(std::string& error);

// The font at a device scale. Without the built-in font the program says so and exits with
// status 1: it never falls back to another font.
const QFont& ProgramFont(int scale = 1);
