#pragma once

#include <string>
#include <string_view>

// The one font of the program, for its surfaces, push buttons, menus and dialogs: Tallyhex UI
// Bold, a bitmap face (Helvetica Bold of the X.Org 75 dpi fonts, its I given serifs, made by
// tools/make_program_font.py) in two strikes, 12 pixels for scale 1 and 24 for scale 2. Its
// widths fit the places the views give their texts and no two of its letters touch (docs/font.md
// says what else was measured). The strikes are built into the program (resources/*.bdf, the
// licence beside them) and installed for the toolkit under the program's own family name, so
// that every text has the same pixels on any machine.
class QFont;

// The pixel size of the strike for scale 1; scale 2 has a strike of its own, twice as large.
constexpr int ProgramFontPixels = 12;

// Installs the built-in font for the toolkit, once; false, with the reason, when it cannot be.
bool LoadProgramFont(std::string& error);

// The font for the toolkit's push buttons, menus and dialogs. Without the built-in font the
// program says so and exits with status 1: it never falls back to another font.
const QFont& ProgramFont();

// The strike of pixelSize (ProgramFontPixels or twice that) as BDF text, for the glyph tables;
// without the built-in font the program exits as ProgramFont does.
std::string_view ProgramFontStrike(int pixelSize);
