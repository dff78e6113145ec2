/*
 * Puts figures into phrases to be spoken. HighestAndLowest finds both extremes, then gathers the
 * numbers that share each one and passes them through NumbersPhrase and the caller's valueText.
 */
#include "framework/speech.h"

#include "framework/globals.h"

#include <algorithm>

std::string Times(int count) { return std::to_string(count) + (count == 1 ? " time" : " times"); }

std::string BonusPhrase() { return BonusMode == 7 ? "bonus numbers included" : "bonus numbers excluded"; }

std::string NumbersPhrase(const std::vector<int>& numbers)
{
    std::string phrase = numbers.size() == 1 ? "number " : "numbers ";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The last number is joined by "and", those before it by commas; an empty list leaves just
        // "numbers ".
        if (i > 0)
            phrase += i + 1 == numbers.size() ? " and " : ", ";
        phrase += std::to_string(numbers[i]);
    }
    return phrase;
}

std::string HighestAndLowest(const std::array<int, 55>& values, const std::function<std::string(int)>& valueText,
                             int leftOut)
{
    int highest = 0;
    int lowest = 0;
    // The first value read starts both extremes. Starting from 0 would report a lowest of 0 when
    // all values are above it.
    bool first = true;
    for (int n = 1; n <= 54; ++n)
        if (n != leftOut) {
            highest = first ? values[n] : std::max(highest, values[n]);
            lowest = first ? values[n] : std::min(lowest, values[n]);
            first = false;
        }
    const auto numbersWith = [&](int value) {
        std::vector<int> numbers;
        for (int n = 1; n <= 54; ++n)
            if (n != leftOut && values[n] == value)
                numbers.push_back(n);
        return NumbersPhrase(numbers) + ", " + valueText(value);
    };
    // When all values are equal, both lists would name the same numbers, so one phrase replaces
    // them.
    if (highest == lowest)
        return "every number " + valueText(highest);
    return numbersWith(highest) + ", highest; " + numbersWith(lowest) + ", lowest";
}

std::string CommonKeys() { return "Tab goes to the buttons, F10 to the menu, F1 opens the help, Escape leaves."; }
