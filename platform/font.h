#pragma once

#include <string>
#include <string_view>

// The fonts of the program, both built into it (resources/, their licences beside them) and
// never looked up among the machine's fonts, so that every text has the same pixels on any
// machine.
// - Its windows' and dialogs' texts: Tallyhex Sans Bold, a bitmap face in two strikes, 12 pixels
//   for scale 1 and 24 for scale 2 with every cell twice as wide, made by
//   tools/make_program_font.py from Helvetica Bold of the X.Org 75 dpi fonts. Its widths fit the
//   places the views give their texts, no two of its letters touch and I, l and 1 differ
//   (docs/font.md says what else was measured).
// - The toolkit's push buttons, menus and dialog buttons: DejaVu Sans Condensed Bold at 13
//   pixels, without anti-aliasing, installed for the toolkit under a family name of the program's
//   own. The toolkit draws a bitmap face at its own size on every screen, where an outline face
//   follows the screen's pixel ratio. It holds the characters of Latin texts: a user's text in
//   another script (a file name in a message box) takes its letters from the machine's fonts.
class QFont;

// The pixel size of the strike for scale 1; scale 2 has one of its own, twice as large.
constexpr int ProgramFontPixels = 12;

// Installs the toolkit's font and reads the strikes, once; false, with the reason, when one of
// them cannot be.
bool LoadProgramFont(std::string& error);

// The toolkit's font. Without the built-in fonts the program says so and exits with status 1: it
// never falls back to another font.
const QFont& ProgramFont();

// The strike of pixelSize (ProgramFontPixels or twice that) as BDF text; without the built-in
// fonts the program exits as ProgramFont does.
std::string_view ProgramFontStrike(int pixelSize);
