/*
 * Keeps the draw history in memory in three linked forms: an archive by draw index, a ring of the
 * newest 208 draws whose cell 0 is a header, and a window that lists the ring oldest first. The
 * header is the source of the draw count, so whatever changes the ring must be followed by
 * BuildTwoYearWindow. SaveDraw does that itself, while the two install functions leave it to the
 * caller.
 */
#include "history/draw_history.h"

#include <algorithm>

#include "history/builtin_history.h"

DrawRecord TwoYearRing[RingSlots + 1];
DrawRecord DrawArchive[MaxDrawCount];
std::int16_t DrawCount;
DrawRecord TwoYearWindow[RingSlots + 2];

const std::uint8_t PeriodLength[6] = {0, 208, 104, 52, 26, 12};
// Each start is 209 minus the period's length, as 209 - 52 = 157, so all periods end at entry 208.
const std::uint8_t PeriodStart[7] = {0, 1, 105, 157, 183, 197, 209};
const std::uint8_t PeriodHalf[6] = {0, 104, 52, 26, 13, 6};

namespace {

constexpr int BlankEntry = RingSlots + 1;

int RingSlotOf(int drawIndex) { return drawIndex % RingSlots + 1; }

void SetRingHeader(int position, int wraps)
{
    TwoYearRing[0].numbers[0] = static_cast<std::uint8_t>(position);
    TwoYearRing[0].numbers[1] = static_cast<std::uint8_t>(wraps);
}

}  // namespace

bool DrawRecord::IsMissing() const
{
    return std::all_of(numbers.begin(), numbers.end(), [](std::uint8_t number) { return number == 0; });
}

bool SameNumbers(const DrawRecord& a, const DrawRecord& b)
{
    std::array<std::uint8_t, 6> first;
    std::array<std::uint8_t, 6> second;
    std::copy_n(a.numbers.begin(), 6, first.begin());
    std::copy_n(b.numbers.begin(), 6, second.begin());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    return first == second && a[7] == b[7];
}

int RingPosition() { return TwoYearRing[0].numbers[0]; }

int RingWraps() { return TwoYearRing[0].numbers[1]; }

void BuildTwoYearWindow()
{
    // Wraps 2 and position 5 give 2 * 208 + 5 = 421 draws.
    DrawCount = static_cast<std::int16_t>(RingWraps() * RingSlots + RingPosition());
    // The slot after the newest draw holds the oldest one, so the copy starts there and goes round
    // once.
    int cursor = RingPosition();
    for (int entry = 1; entry <= RingSlots; ++entry) {
        ++cursor;
        if (cursor > RingSlots)
            cursor = 1;
        TwoYearWindow[entry] = TwoYearRing[cursor];
    }
    TwoYearWindow[BlankEntry] = DrawRecord{};
}

void InstallBuiltInHistory()
{
    std::copy(std::begin(BuiltInRing), std::end(BuiltInRing), TwoYearRing);
    std::fill(std::copy(std::begin(BuiltInArchive), std::end(BuiltInArchive), DrawArchive), std::end(DrawArchive),
              DrawRecord{});
}

void InstallHistory(const std::vector<DrawRecord>& draws)
{
    const int count = static_cast<int>(draws.size());
    if (count < 1 || count > MaxDrawCount)
        return;
    std::fill(std::copy(draws.begin(), draws.end(), DrawArchive), std::end(DrawArchive), DrawRecord{});
    std::fill(std::begin(TwoYearRing), std::end(TwoYearRing), DrawRecord{});
    // With fewer than 208 draws the remaining slots stay zero and become the blank entries at the
    // window's start.
    for (int index = std::max(0, count - RingSlots); index < count; ++index)
        TwoYearRing[RingSlotOf(index)] = draws[index];
    // The newest draw's slot is 1..208, so a count that fills the ring exactly is position 208, not 0.
    SetRingHeader(RingSlotOf(count - 1), (count - 1) / RingSlots);
}

int SavedDrawIndex(int entrySlot)
{
    if (entrySlot < 1 || entrySlot > BlankEntry)
        return -1;
    // With 1000 draws, entry 1 is index 792, entry 208 is 999 and entry 209 is 1000, the append.
    const int drawIndex = DrawCount - BlankEntry + entrySlot;
    if (drawIndex < 0 || drawIndex >= MaxDrawCount)
        return -1;
    return drawIndex;
}

bool SaveDraw(int entrySlot, const DrawRecord& record)
{
    const int drawIndex = SavedDrawIndex(entrySlot);
    if (drawIndex < 0)
        return false;
    // Only an append moves the header. After slot 208 the next draw takes slot 1 and adds a wrap,
    // so the derived count still grows by one.
    if (entrySlot == BlankEntry) {
        const bool wraps = RingPosition() == RingSlots;
        SetRingHeader(RingSlotOf(drawIndex), wraps ? RingWraps() + 1 : RingWraps());
    }
    DrawArchive[drawIndex] = record;
    TwoYearRing[RingSlotOf(drawIndex)] = record;
    BuildTwoYearWindow();
    return true;
}
