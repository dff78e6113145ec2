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
    double scale = 1;
    for (int place = 0; place < decimals; ++place)
        scale *= 10;  // exact: every power of ten up to 10^22 is a double
    const double magnitude = std::fabs(value) * scale;
    // Room for the digits of any double: the largest has 309 before the point.
    constexpr std::size_t LongestDigits = 400;
    char buffer[LongestDigits];
    char* const end = buffer + sizeof buffer;
    // Magnitudes within 64 bits are rounded and written as integers: the C library's rounding
    // and the writer of doubles bring in code and tables of their own, a quarter of a mebibyte
    // of the program's pages for a figure of a view.
    constexpr double IntegerLimit = 0x1p63;
    std::to_chars_result written{};
    if (magnitude < IntegerLimit) {
        auto units = static_cast<std::uint64_t>(magnitude);
        if (magnitude - static_cast<double>(units) >= 0.5)  // exact: units is the whole part
            ++units;
        written = std::to_chars(buffer, end, units);
    } else {
        // std::round takes a half away from zero, which on the magnitude is up.
        written = std::to_chars(buffer, end, std::round(magnitude), std::chars_format::fixed, 0);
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
