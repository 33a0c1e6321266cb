#include "qt/saver/display_fit.h"

#include <gtest/gtest.h>

namespace kugidama {
namespace {

TEST(DisplayFit, LayoutHoldsTheDisplayInTheWindowsShape) {
    const struct {
        QSize window;
        QSize layout;
    } cases[] = {
        {{1024, 768}, {1024, 768}},
        {{725, 407}, {725, 407}},  // xscreensaver's settings preview:
                                   // no scaling
        {{480, 300}, {480, 300}},  // mate's preview
        {{480, 184}, {480, 184}},
        {{240, 150}, {480, 300}},  // half size
        {{479, 184}, {480, 184}},
        {{480, 183}, {483, 184}},
        {{120, 46}, {480, 184}},
        {{300, 1}, {8192, 184}},
        {{1, 1}, {480, 480}},
        {{0, 0}, {480, 480}},
        {{1, 10000}, {480, 8192}},
        {{10000, 1}, {8192, 184}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutSizeFor(c.window), c.layout)
            << c.window.width() << 'x' << c.window.height();
    }
}

TEST(DisplayFit, PictureIsScaledDownToFitAndCentred) {
    const struct {
        QSize layout;
        QSize window;
        QRect fitted;
    } cases[] = {
        {{1024, 768}, {1024, 768}, {0, 0, 1024, 768}},
        {{480, 300}, {240, 150}, {0, 0, 240, 150}},
        {{483, 184}, {480, 183}, {0, 0, 480, 183}},
        {{480, 184}, {300, 1}, {148, 0, 3, 1}},
        {{480, 8192}, {1, 10000}, {0, 4991, 1, 17}},
        // A window grown after the start shows the picture as it is, centred, never scaled up.
        {{725, 407}, {1025, 507}, {150, 50, 725, 407}},
        // A window of another shape: the tighter side decides.
        {{480, 300}, {480, 150}, {120, 0, 240, 150}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitInWindow(c.layout, c.window), c.fitted)
            << c.layout.width() << 'x' << c.layout.height() << " in " << c.window.width() << 'x'
            << c.window.height();
    }
}

TEST(DisplayFit, LayoutAreasMapOntoTheWindowPixelsThatShowThem) {
    // Unscaled: moved by where the picture stands.
    EXPECT_EQ(LayoutToWindow({10, 20, 480, 184}, {725, 407}, {150, 50, 725, 407}),
              QRect(160, 70, 480, 184));
    // Half size: half the area, a pixel more on each side, inside the picture.
    EXPECT_EQ(LayoutToWindow({100, 50, 200, 100}, {480, 300}, {0, 0, 240, 150}),
              QRect(QPoint(49, 24), QPoint(151, 76)));
    EXPECT_EQ(LayoutToWindow({0, 0, 480, 300}, {480, 300}, {0, 0, 240, 150}),
              QRect(0, 0, 240, 150));
}

}  // namespace
}  // namespace kugidama
