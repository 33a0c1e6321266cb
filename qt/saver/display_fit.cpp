/*
 * Carries sizes and rectangles between Qt's types and the core's layout arithmetic, and maps
 * layout areas to window pixels.
 */
#include "qt/saver/display_fit.h"

#include <cstdint>

namespace kugidama {

QSize LayoutSizeFor(QSize window) {
    const PictureSize layout = LayoutSizeFor(PictureSize{window.width(), window.height()});
    return {layout.width, layout.height};
}

QRect FitInWindow(QSize layout, QSize window) {
    const PictureRect fitted = FitInWindow(PictureSize{layout.width(), layout.height()},
                                           PictureSize{window.width(), window.height()});
    return fitted.width > 0 ? QRect(fitted.left, fitted.top, fitted.width, fitted.height) : QRect();
}

QRect LayoutToWindow(QRect area, QSize layout, QRect fitted) {
    if (fitted.size() == layout) {
        return area.translated(fitted.topLeft());
    }
    if (layout.isEmpty()) {
        return {};
    }
    // The 64-bit x keeps the product from overflowing before the division.
    const auto mapX = [&](std::int64_t x) {
        return fitted.x() + static_cast<int>(x * fitted.width() / layout.width());
    };
    const auto mapY = [&](std::int64_t y) {
        return fitted.y() + static_cast<int>(y * fitted.height() / layout.height());
    };
    // QRect's right() and bottom() are inclusive, hence the + 1. With a layout 800 wide fitted to
    // 400 at x 0, an area from 101 to 110 gives 50 - 1 = 49 and 55 + 1 = 56.
    const QPoint topLeft(mapX(area.left()) - 1, mapY(area.top()) - 1);
    const QPoint bottomRight(mapX(area.right() + 1) + 1, mapY(area.bottom() + 1) + 1);
    return QRect(topLeft, bottomRight).intersected(fitted);
}

}  // namespace kugidama
