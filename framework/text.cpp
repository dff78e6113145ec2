#include "framework/text.h"

std::string NumberField(long value, int width)
{
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width)
        digits.insert(0, std::size_t(width) - digits.size(), ' ');
    return digits;
}

std::string Widened(std::string text, std::size_t length)
{
    while (text.size() < length)
        text = " " + text + " ";
    return text;
}

std::string NumberCell(int number) { return " " + NumberField(number, 2) + " "; }
