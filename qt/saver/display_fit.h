// How the saver's picture meets a window of any size, in Qt's types (the numbers are the core's,
// core/display/layout_fit.h).
#pragma once

#include <QRect>
#include <QSize>

#include "core/display/layout_fit.h"

namespace kugidama {

// The area the display, its drift, its home position and the panels lay themselves out on for a
// window of `window` pixels: the window's own size when the display fits in it, else the smallest
// area of the window's shape (to the pixel) that holds the display, no side beyond kMaxLayoutSide.
QSize LayoutSizeFor(QSize window);

// Where a picture of `layout` pixels stands in a window of `window` pixels: scaled down (never
// up) to fit with its shape kept, centred. The whole window when the two sizes match.
QRect FitInWindow(QSize layout, QSize window);

// The window pixels that show `area` of the layout, given where the layout stands (`fitted`, as
// FitInWindow gives it); one pixel more on each side when scaled, for the filter's reach.
QRect LayoutToWindow(QRect area, QSize layout, QRect fitted);

}  // namespace kugidama
