// Copying one picture into another at a place, clipped at the target's edges: the display and the
// information panel are put into a picture of the whole screen this way, also where they stand
// partly off it.
#include "core/display/pixel_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace kugidama {
namespace {

// A 3 x 2 picture whose every pixel tells where it came from.
PixelBuffer TellTale() {
    PixelBuffer picture(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            picture.Row(y)[x] =
                RgbPixel(1, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
        }
    }
    return picture;
}

TEST(CopyPicture, PutsWhatFallsInsideTheTargetAndNothingElse) {
    const struct {
        const char* name;
        int left;
        int top;
    } cases[] = {
        {"inside", 1, 1},
        {"at the corner", 0, 0},
        {"off the left", -2, 1},
        {"off the top", 2, -1},
        {"off the right", 4, 2},
        {"off the bottom", 1, 3},
        {"all off the left", -3, 0},
        {"all below", 0, 4},
        {"all right", 5, 0},
    };
    const PixelBuffer source = TellTale();
    for (const auto& c : cases) {
        PixelBuffer target(5, 4);
        CopyPicture(source, target, c.left, c.top);
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const Pixel want = source.PixelAt(x - c.left, y - c.top);
                EXPECT_EQ(target.Row(y)[x], want) << c.name << " at (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace
}  // namespace kugidama
