/*
 * Defines the variables the windows share and gives their start values: no view open, number 1,
 * the two-year period and bonus numbers counted.
 */
#include "framework/globals.h"

#include "history/history_file.h"

std::int16_t ViewState = 0;
std::int16_t TestedNumber = 1;
std::int16_t TimePeriod = 1;
std::int16_t BonusMode = 7;

std::array<std::uint8_t, 6> RandomSet{};

std::int16_t SelectedDraw = 0;
std::int16_t DrawLimit = 0;
std::int16_t EntrySlot = 0;
std::int16_t EntryCount = 0;
std::string DateText;
std::string ChartEndText;

std::array<std::uint8_t, 8> EntryNumbers{};
std::int16_t EntryInvalid = 0;
std::int16_t ClickX = 0;
std::int16_t ClickY = 0;
std::int16_t ClickButton = 0;
std::int16_t PickX = 1000;
std::int16_t KeyCandidate = 0;

// Needs the complete type from history_file.h, as globals.h only declares the struct.
HistoryFile KeptHistoryFile;
bool SaveFailed = false;

std::optional<std::uint32_t> FixedRandomSeed;
