#include "framework/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

std::string NumberField(long value, int width) { return LeftPadded(std::to_string(value), width); }

std::string LeftPadded(std::string text, int width)
{
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

std::string FixedPoint(double value, int decimals)
{
    // std::round takes a half away from zero, which on the magnitude is up.
    const double units = std::round(std::fabs(value) * std::pow(10.0, decimals));
    // Room for the digits of any double: the largest has 309 before the point.
    constexpr std::size_t LongestDigits = 400;
    char buffer[LongestDigits];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, units, std::chars_format::fixed, 0);
    // At least one digit before the point.
    const std::string digits
        = std::string(std::max(0, decimals + 1 - int(written.ptr - buffer)), '0') + std::string(buffer, written.ptr);
    const std::size_t point = digits.size() - std::size_t(decimals);
    std::string text = value < 0 ? "-" : "";
    text += digits.substr(0, point);
    if (decimals > 0)
        text.append(".").append(digits, point);
    return text;
}

std::string Widened(std::string text, std::size_t length)
{
    while (text.size() < length)
        text = " " + text + " ";
    return text;
}

std::string NumberCell(int number) { return std::string(" ").append(NumberField(number, 2)).append(" "); }
