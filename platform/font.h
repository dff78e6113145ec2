#pragma once

// The one font of the program, for its surfaces, push buttons, menus and dialogs:
// DejaVu Sans Condensed Bold at 12 pixels, chosen so that every text fits where it is placed.
class QFont;

const QFont& ProgramFont(int scale = 1);
