/*
 * Fills RandomSet one slot at a time, drawing again whenever a number repeats an earlier slot.
 */
#include "framework/random_set.h"

#include "framework/globals.h"

#include <chrono>
#include <random>

namespace {

std::uint32_t NextSeed()
{
    // Hands out the seed and then raises it, so a start of 5 gives 5, 6, 7 to successive sets.
    if (FixedRandomSeed)
        return (*FixedRandomSeed)++;
    return std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

void GenerateRandomSet()
{
    std::mt19937 generator(NextSeed());
    std::uniform_int_distribution<int> candidate(0, 53);
    for (std::size_t k = 0; k < RandomSet.size(); ++k) {
        bool accepted = false;
        while (!accepted) {
            RandomSet[k] = std::uint8_t(candidate(generator) + 1);
            accepted = true;
            // Only slots before k are compared, as the later ones still hold the previous set.
            for (std::size_t earlier = 0; earlier < k; ++earlier)
                if (RandomSet[earlier] == RandomSet[k])
                    accepted = false;
        }
    }
}
