#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The numbers of one draw: positions 1..6 the regular numbers, 7 the bonus number, each 1..54.
// All seven zero marks a draw whose numbers are missing; it keeps its index so later dates stay right.
struct DrawRecord {
    std::array<std::uint8_t, 7> numbers{};

    std::uint8_t& operator[](int position) { return numbers[position - 1]; }
    std::uint8_t operator[](int position) const { return numbers[position - 1]; }
    bool IsMissing() const;
    bool operator==(const DrawRecord&) const = default;
};

// The same draw: the same bonus and the same regular numbers, in any order.
bool SameNumbers(const DrawRecord& a, const DrawRecord& b);

constexpr int RingSlots = 208;
// Draw indices 0..9361: the range the draw calendar can date.
constexpr int MaxDrawCount = 9362;

// Cells 1..208 are slots, draw i lying in slot (i mod 208) + 1. Cell 0 is the header:
// numbers[0] is RingPosition (the slot of the newest draw), numbers[1] RingWraps.
extern DrawRecord TwoYearRing[RingSlots + 1];
// Every draw, by draw index 0..DrawCount-1.
extern DrawRecord DrawArchive[MaxDrawCount];
extern std::int16_t DrawCount;
// Entries 1..208: the last 208 draws, oldest first (all zero before draw 0 in a short history);
// entry 209: the blank record of the next draw. Entry 0 is unused.
extern DrawRecord TwoYearWindow[RingSlots + 2];

// Period p = 1..5: past 2 years, year, 6 months, 3 months, 6 weeks; index 0 is unused.
extern const std::uint8_t PeriodLength[6];  // 208 104 52 26 12
extern const std::uint8_t PeriodStart[7];  // 1 105 157 183 197 209: first TwoYearWindow entry of period p
extern const std::uint8_t PeriodHalf[6];  // 104 52 26 13 6

int RingPosition();
int RingWraps();

// Derives DrawCount from the ring header and copies the ring, oldest draw first, into TwoYearWindow.
void BuildTwoYearWindow();

// Both fill the ring and the archive; the caller then runs BuildTwoYearWindow.
void InstallBuiltInHistory();
// draws holds 1..MaxDrawCount records, from draw index 0; any other size leaves the store as it is.
void InstallHistory(const std::vector<DrawRecord>& draws);

// entrySlot 1..208 replaces the draw at that TwoYearWindow entry; 209 appends the next draw.
// Rebuilds TwoYearWindow. Refuses (false, store unchanged) an entrySlot outside 1..209, an entry
// before draw 0, and an append to a history of MaxDrawCount draws.
bool SaveDraw(int entrySlot, const DrawRecord& record);
// The draw index that SaveDraw(entrySlot, ...) writes (DrawCount for an append), or -1 where it refuses.
int SavedDrawIndex(int entrySlot);
