// The whole multiple the saver's pictures take on a monitor of each usual scale, and the sizes
// the controls take at each DPI.
#include "windows/platform/dpi_scale.h"

#include <gtest/gtest.h>

namespace kugidama::win {
namespace {

TEST(DpiScale, PicturesTakeTheNearestWholeMultipleAHalfGoingUp) {
    struct Case {
        UINT dpi;
        int multiple;
    };
    const Case cases[] = {
        {0, 1},   {72, 1},  {96, 1},  {120, 1}, {143, 1}, {144, 2},
        {168, 2}, {192, 2}, {239, 2}, {240, 3}, {288, 3}, {384, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureMultiple(c.dpi), c.multiple) << c.dpi << " DPI";
    }
}

TEST(DpiScale, ControlsFollowTheDpiItselfRounded) {
    EXPECT_EQ(Scaled(357, 96), 357);
    EXPECT_EQ(Scaled(357, 120), 446);
    EXPECT_EQ(Scaled(357, 144), 536);
    EXPECT_EQ(Scaled(253, 144), 380);
    EXPECT_EQ(Scaled(357, 192), 714);
}

}  // namespace
}  // namespace kugidama::win
