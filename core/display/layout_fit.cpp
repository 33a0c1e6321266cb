#include "core/display/layout_fit.h"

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

PictureSize LayoutSizeFor(PictureSize window) noexcept {
    const int width = std::max(window.width, 1);
    const int height = std::max(window.height, 1);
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

PictureRect FitInWindow(PictureSize layout, PictureSize window) noexcept {
    if (layout.Empty() || window.Empty()) {
        return {};
    }
    PictureSize shown = layout;
    if (layout.width > window.width || layout.height > window.height) {
        // Scaled by the smaller of the two ratios, worked out exactly in integers.
        if (std::int64_t{window.width} * layout.height <=
            std::int64_t{window.height} * layout.width) {
            shown = {window.width,
                     std::max(1, ScaleRounded(layout.height, window.width, layout.width))};
        } else {
            shown = {std::max(1, ScaleRounded(layout.width, window.height, layout.height)),
                     window.height};
        }
        shown = {std::min(shown.width, window.width), std::min(shown.height, window.height)};
    }
    return {(window.width - shown.width) / 2, (window.height - shown.height) / 2, shown.width,
            shown.height};
}

}  // namespace kugidama
