// The Random Numbers Generator: the set sorted in place and drawn in the dot font, smallest
// number in the upper left box, largest in the lower right.

#include "framework/colours.h"
#include "framework/ids.h"
#include "support/program_fixture.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Each digit's picture, rows 1 to 7 top to bottom, "#" a filled cell.
const char* const DigitPictures[10] = {
    "### #.# #.# #.# #.# #.# ###", ".#. .#. .#. .#. .#. .#. .#.", "### #.# ..# .#. #.. #.. ###",
    "### #.# ..# .## ..# #.# ###", "#.. #.# #.# ### ..# ..# ..#", "### #.. #.. ### ..# #.# ###",
    "### #.# #.. #.. ### #.# ###", "### ..# ..# .#. .#. #.. #..", "### #.# ### .#. ### #.# ###",
    "### #.# ### ..# ..# #.# ###",
};
const char* const EmptyPicture = "... ... ... ... ... ... ...";

class RandomGeneratorTest : public ProgramTest {
protected:
    // The picture of the figure in box k whose first column stands at x = 100k + left.
    std::string PictureAt(int k, int left, Colour ink)
    {
        const int v = k % 2 == 0 ? 0 : 198;
        std::string picture;
        for (int r = 0; r <= 6; ++r) {
            if (r > 0)
                picture += ' ';
            for (int c = 0; c <= 2; ++c)
                picture += Pixel(100 * k + left + 10 * c + 5, 19 * (r + 2) + v) == ink ? '#' : '.';
        }
        return picture;
    }
};

TEST_F(RandomGeneratorTest, ShowsTheSetSortedInItsFiguresAndColours)
{
    // Every digit once, and a number of one digit.
    RandomSet = {47, 18, 54, 6, 30, 29};
    Click(id_RandomGenerator);
    EXPECT_EQ(RandomSet, (std::array<std::uint8_t, 6>{6, 18, 29, 30, 47, 54}));

    const Colour figure[6] = {Blue, Orange, Magenta, Yellow, Green, Red};
    for (int k = 0; k <= 5; ++k) {
        const int n = RandomSet[k];
        EXPECT_EQ(PictureAt(k, 34, figure[k]), n > 9 ? DigitPictures[n / 10] : EmptyPicture) << n;
        EXPECT_EQ(PictureAt(k, 77, figure[k]), DigitPictures[n % 10]) << n;
    }
    // The box borders, upper row left and lower row right.
    EXPECT_EQ(Pixel(8, 100), Yellow);
    EXPECT_EQ(Pixel(108, 300), Green);
    EXPECT_EQ(Pixel(630, 300), Blue);
    EXPECT_EQ(Pixel(520, 100), LightGrey);  // no box above the last one
}

TEST_F(RandomGeneratorTest, GenerateShowsANewSortedSet)
{
    FixedRandomSeed = 5;
    Click(id_RandomGenerator);
    const auto shown = RandomSet;
    Click(id_GenerateRandom);
    FixedRandomSeed.reset();
    EXPECT_NE(RandomSet, shown);
    EXPECT_TRUE(std::is_sorted(RandomSet.begin(), RandomSet.end()));
    EXPECT_EQ(std::set<int>(RandomSet.begin(), RandomSet.end()).size(), 6u);
}

}  // namespace
