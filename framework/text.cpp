#include "framework/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

std::string NumberField(long value, int width) { return LeftPadded(std::to_string(value), width); }

std::string LeftPadded(std::string text, int width)
{
    if (int(text.size()) < width)
        text.insert(0, std::size_t(width) - text.size(), ' ');
    return text;
}

std::string FixedPoint(double value, int decimals)
{
    // The figures are written with integer arithmetic, without the library's writer of doubles
    // and its power and rounding functions: their tables and code are pages of memory that a
    // session would otherwise read in. Powers of ten up to 10^22 are exact either way.
    double scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    const double magnitude = std::fabs(value) * scale;
    // Room for the digits of any double: the largest has 309 before the point.
    constexpr std::size_t LongestDigits = 400;
    char buffer[LongestDigits];
    std::to_chars_result written{};
    if (constexpr double IntegerLimit = 0x1p64; magnitude < IntegerLimit) {
        // A half rounds up in magnitude. Below 2^64 the fraction left by the whole units is
        // exact.
        auto units = std::uint64_t(magnitude);
        units += magnitude - double(units) >= 0.5;
        written = std::to_chars(buffer, buffer + sizeof buffer, units);
    } else {
        // A whole number already (or not a number at all).
        written = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
    }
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
