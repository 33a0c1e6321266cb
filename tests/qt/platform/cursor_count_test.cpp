#include "qt/platform/cursor_count.h"

#include <gtest/gtest.h>

namespace kugidama::platform {
namespace {

// The saver hides the pointer at its start and shows it at its close; hides and shows nest.
TEST(CursorCount, HidesAndShowsNest) {
    const int start = CursorDisplayCount();
    ASSERT_TRUE(CursorVisible());
    EXPECT_EQ(ShowCursor(false), start - 1);
    EXPECT_FALSE(CursorVisible());
    EXPECT_EQ(ShowCursor(false), start - 2);
    EXPECT_EQ(ShowCursor(true), start - 1);
    EXPECT_FALSE(CursorVisible());
    EXPECT_EQ(ShowCursor(true), start);
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(CursorDisplayCount(), start);
}

}  // namespace
}  // namespace kugidama::platform
