#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The selections and state that the windows share. Handlers test ViewState rather than keep
// state of their own; views read these and keep no results between paints.

extern std::int16_t ViewState;  // 0 no view open, 1..13 the open view
extern std::int16_t TestedNumber;  // 1..54
extern std::int16_t TimePeriod;  // 1..6: 2 years, year, 6 months, 3 months, 6 weeks, every draw
extern std::int16_t BonusMode;  // 7 counts the bonus numbers, 6 does not

extern std::array<std::uint8_t, 6> RandomSet;

// Date selection.
extern std::int16_t SelectedDraw;
extern std::int16_t DrawLimit;
extern std::int16_t EntrySlot;
extern std::int16_t EntryCount;
extern std::string DateText;
extern std::string ChartEndText;

// Data entry, and the mouse presses that the Patterns and data-entry views apply.
extern std::array<std::uint8_t, 8> EntryNumbers;  // slots 1..7
extern std::int16_t EntryInvalid;
extern std::int16_t ClickX;
extern std::int16_t ClickY;
extern std::int16_t ClickButton;
extern std::int16_t PickX;
// The number the keyboard has highlighted as a candidate in the open view, 0 while none is.
extern std::int16_t KeyCandidate;

// Where saved draws are kept, chosen at start (history/history_file.h); and whether a save could not be written, which
// ends a run without a display with status 3.
struct HistoryFile;
extern HistoryFile KeptHistoryFile;
extern bool SaveFailed;

// When set, the random generator is seeded with this number instead of the time of day, and
// each later seeding with the next one, so that a run can be repeated exactly.
extern std::optional<std::uint32_t> FixedRandomSeed;
