#include "qt/saver/display_fit.h"

#include <algorithm>
#include <cstdint>

#include "core/engine/display_drift.h"

namespace kugidama {

namespace {

// a * b / c rounded to the nearest whole number, for positive values.
int ScaleRounded(std::int64_t a, std::int64_t b, std::int64_t c) {
    return static_cast<int>((a * b + c / 2) / c);
}

}  // namespace

QSize LayoutSizeFor(QSize window) {
    const int width = std::max(window.width(), 1);
    const int height = std::max(window.height(), 1);
    if (width >= kDisplayWidth && height >= kDisplayHeight) {
        return {width, height};
    }
    // The tighter side decides the scale; the other side grows to keep the window's shape.
    if (std::int64_t{width} * kDisplayHeight <= std::int64_t{height} * kDisplayWidth) {
        const int layoutHeight = ScaleRounded(height, kDisplayWidth, width);
        return {kDisplayWidth, std::clamp(layoutHeight, kDisplayHeight, kMaxLayoutSide)};
    }
    const int layoutWidth = ScaleRounded(width, kDisplayHeight, height);
    return {std::clamp(layoutWidth, kDisplayWidth, kMaxLayoutSide), kDisplayHeight};
}

QRect FitInWindow(QSize layout, QSize window) {
    if (layout.isEmpty() || window.isEmpty()) {
        return {};
    }
    QSize shown = layout;
    if (layout.width() > window.width() || layout.height() > window.height()) {
        // Scaled by the smaller of the two ratios, worked out exactly in integers.
        if (std::int64_t{window.width()} * layout.height() <=
            std::int64_t{window.height()} * layout.width()) {
            shown =
                QSize(window.width(),
                      std::max(1, ScaleRounded(layout.height(), window.width(), layout.width())));
        } else {
            shown =
                QSize(std::max(1, ScaleRounded(layout.width(), window.height(), layout.height())),
                      window.height());
        }
        shown = shown.boundedTo(window);
    }
    return QRect(
        QPoint((window.width() - shown.width()) / 2, (window.height() - shown.height()) / 2),
        shown);
}

QRect LayoutToWindow(QRect area, QSize layout, QRect fitted) {
    if (fitted.size() == layout) {
        return area.translated(fitted.topLeft());
    }
    if (layout.isEmpty()) {
        return {};
    }
    const auto mapX = [&](std::int64_t x) {
        return fitted.x() + static_cast<int>(x * fitted.width() / layout.width());
    };
    const auto mapY = [&](std::int64_t y) {
        return fitted.y() + static_cast<int>(y * fitted.height() / layout.height());
    };
    const QPoint topLeft(mapX(area.left()) - 1, mapY(area.top()) - 1);
    const QPoint bottomRight(mapX(area.right() + 1) + 1, mapY(area.bottom() + 1) + 1);
    return QRect(topLeft, bottomRight).intersected(fitted);
}

}  // namespace kugidama
