// How the saver's picture meets a window of any size. The display is 480 x 184 pixels and drifts
// over the area it lays itself out on; in a window at least that large the area is the window
// itself. A smaller window (a settings dialog's preview, a thumbnail) gets an area of the window's
// shape that holds the display, and its picture is scaled down to fit, centred. The same numbers
// for every front end's window.
#pragma once

namespace kugidama {

struct PictureSize {
    int width = 0;
    int height = 0;

    bool Empty() const noexcept { return width <= 0 || height <= 0; }
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The area the display, its drift, its home position and the panels lay themselves out on for a
// window of `window` pixels: the window's own size when the display fits in it, else the smallest
// area of the window's shape (to the pixel) that holds the display, no side beyond kMaxLayoutSide.
PictureSize LayoutSizeFor(PictureSize window) noexcept;

// Where a picture of `layout` pixels stands in a window of `window` pixels: scaled down (never
// up) to fit with its shape kept, centred. The whole window when the two sizes match; empty when
// either is.
PictureRect FitInWindow(PictureSize layout, PictureSize window) noexcept;

// A side the layout never exceeds, so that a window of absurd shape (1 x 10000) costs no more
// than a large screen.
inline constexpr int kMaxLayoutSide = 8192;

}  // namespace kugidama
