// The texts that numbers are written as.

#include "framework/text.h"

#include <gtest/gtest.h>

namespace {

// Pins the exact text that numbers become, both with a fixed count of decimals and when padded to
// a column width. The fixed-decimal cases are rows of a table that one parameterized body runs one
// by one, so a new case needs only a new row. The padding checks call their functions directly.
struct FixedPointCase {
    double value;
    // With 0 the text has no decimal point either: 1234567.5 gives 1234568.
    int decimals;
    const char* text;
};

class FixedPointTest : public testing::TestWithParam<FixedPointCase> {};

// Halves go away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13. A value below zero keeps
// its minus even when its digits round to nothing, as -0.0049 gives -0.00, but negative zero is
// written without one.
TEST_P(FixedPointTest, RoundsHalvesUpInMagnitudeAndKeepsTheSign)
{
    const FixedPointCase& c = GetParam();
    EXPECT_EQ(FixedPoint(c.value, c.decimals), c.text);
}

// Halves are exact binary fractions, so that the case is a true half.
INSTANTIATE_TEST_SUITE_P(Cases, FixedPointTest,
                         testing::Values(FixedPointCase{17.4825, 2, "17.48"}, FixedPointCase{0.139374, 4, "0.1394"},
                                         FixedPointCase{1.94251, 3, "1.943"}, FixedPointCase{25, 2, "25.00"},
                                         FixedPointCase{100, 2, "100.00"}, FixedPointCase{0, 2, "0.00"},
                                         FixedPointCase{-0.0, 2, "0.00"}, FixedPointCase{0.125, 2, "0.13"},
                                         FixedPointCase{-0.125, 2, "-0.13"}, FixedPointCase{0.0625, 3, "0.063"},
                                         FixedPointCase{-0.0625, 3, "-0.063"}, FixedPointCase{0.124, 2, "0.12"},
                                         FixedPointCase{-0.0049, 2, "-0.00"}, FixedPointCase{-0.00004, 4, "-0.0000"},
                                         FixedPointCase{0.00004, 4, "0.0000"}, FixedPointCase{0.5, 4, "0.5000"},
                                         FixedPointCase{-0.99996, 4, "-1.0000"},
                                         FixedPointCase{9.995117187500, 2, "10.00"},
                                         FixedPointCase{1234567.5, 0, "1234568"}, FixedPointCase{-2.5, 0, "-3"},
                                         // The double just below a half, which adding a half would
                                         // round up; the largest double below 2^64, and one above.
                                         FixedPointCase{0.49999999999999994, 0, "0"},
                                         FixedPointCase{18446744073709549568.0, 0, "18446744073709549568"},
                                         FixedPointCase{-1e20, 2, "-100000000000000000000.00"}));

TEST(LeftPaddedTest, PutsBlanksInFrontUpToTheWidthAndNeverCuts)
{
    EXPECT_EQ(LeftPadded("0.1394", 8), "  0.1394");
    // The minus sign counts towards the width: seven characters in 8 leave one blank.
    EXPECT_EQ(LeftPadded("-0.1394", 8), " -0.1394");
    EXPECT_EQ(LeftPadded("--.---", 6), "--.---");
    // Six characters exceed the width of 5 and come back whole, so a column may shift but no digit
    // is lost.
    EXPECT_EQ(LeftPadded("100.00", 5), "100.00");
    EXPECT_EQ(LeftPadded("", 0), "");
    // Whole numbers follow the same rule, including the one too wide for its field below.
    EXPECT_EQ(NumberField(7, 2), " 7");
    EXPECT_EQ(NumberField(1015, 3), "1015");
}

}  // namespace
