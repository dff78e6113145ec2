#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// The phrases in which the views say their figures to those who cannot see them.

// "1 time", "9 times".
std::string Times(int count);

// "bonus numbers included" or "bonus numbers excluded", after BonusMode.
std::string BonusPhrase();

// "number 12", "numbers 12 and 20", "numbers 3, 12 and 20".
std::string NumbersPhrase(const std::vector<int>& numbers);

// Of a value per number 1..54 (entry 0 is not read), the numbers with the highest and those
// with the lowest, leftOut (0: none) not among them, and the value as valueText says it:
// "number 12, 9 times, highest; numbers 3 and 5, 0 times, lowest".
std::string HighestAndLowest(const std::array<int, 55>& values, const std::function<std::string(int)>& valueText,
                             int leftOut = 0);

// The keyboard's ways that every view shares, told after a view's own.
std::string CommonKeys();
