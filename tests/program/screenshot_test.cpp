// A screenshot is the front window as the user sees it: its surface, with the toolkit's push
// buttons over it.

#include "support/program_fixture.h"

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, as a surface holds them
};

// An image that fails to decode comes back as 0 by 0 with no pixels, so the caller's size checks
// fail instead of comparing half-read data.
Picture Decoded(const std::string& png)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return picture;
    image.format = PNG_FORMAT_BGRA;  // the bytes of 0xAARRGGBB words on this machine
    picture.pixels.resize(std::size_t(image.width) * image.height);
    // A row stride of 0 means rows packed without padding, top row first, which is why pixel (x,
    // y) is found at y * width + x.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    return picture;
}

// The right and bottom edges are exclusive: a button at x 10 with width 5 covers columns 10 to 14.
bool UnderAButton(const Window& window, int x, int y)
{
    for (const ButtonInfo& button : window.Buttons())
        if (x >= button.x && x < button.x + button.width && y >= button.y && y < button.y + button.height)
            return true;
    return false;
}

class ScreenshotTest : public ProgramTest, public testing::WithParamInterface<std::vector<int>> {};

TEST_P(ScreenshotTest, ShowsEveryPixelOfTheSurfaceOutsideTheButtons)
{
    for (const int id : GetParam())
        Click(id);
    std::string png;
    std::string error;
    ASSERT_TRUE(App().Screenshot(png, error)) << error;
    const Picture picture = Decoded(png);
    const Surface& surface = Front().GetSurface();
    // Equal sizes keep the loops below within both pixel buffers.
    ASSERT_EQ(picture.width, surface.DeviceWidth());
    ASSERT_EQ(picture.height, surface.DeviceHeight());
    int compared = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            if (UnderAButton(Front(), x, y))
                continue;
            const std::uint32_t shown = picture.pixels[std::size_t(y) * picture.width + x];
            const std::uint32_t drawn = surface.DeviceRow(y)[x];
            // The surface's alpha byte is forced to 255, so 0x00C0C0C0 must appear as 0xffC0C0C0:
            // same colour, fully opaque.
            ASSERT_EQ(shown, drawn | 0xff000000u) << "at " << x << "," << y;
            ++compared;
        }
    // Guards against passing with nearly everything skipped: a 10 by 10 picture needs at least 51
    // compared pixels.
    EXPECT_GT(compared, picture.width * picture.height / 2);
}

INSTANTIATE_TEST_SUITE_P(Views, ScreenshotTest, testing::ValuesIn(EveryView()));

}  // namespace
