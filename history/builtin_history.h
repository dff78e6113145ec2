#pragma once

#include "history/draw_history.h"

// The history built into the program (history/builtin_history.cpp, written by
// tools/generate_builtin_history.py): a generated sample ending Wednesday February 19, 1997.
constexpr int BuiltInDrawCount = 1015;
extern const DrawRecord BuiltInArchive[BuiltInDrawCount];
// Cell 0: RingPosition 183, RingWraps 4; slots 1..208: the last 208 draws of the archive.
extern const DrawRecord BuiltInRing[RingSlots + 1];
