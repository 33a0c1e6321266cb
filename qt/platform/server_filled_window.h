// A large window that shows mostly black need not be painted through Qt when it comes into view:
// the X server fills it black itself, and the program draws only what stands on the black. Qt
// would otherwise paint and put on the screen a picture of the whole window, megabytes at each
// appearance, for a screen saver more than all its ticks of a second together.
#pragma once

#include <QWidget>
#include <functional>

namespace kugidama::platform {

// Called when the window has come into view, wholly or in part, once the window system has filled
// what came into view black. Brings back what the window shows beside the black (a child control
// is repainted with update()) and returns true; or returns false to have the window repainted
// whole through Qt instead.
using ExposureHandler = std::function<bool()>;

// From now on `window`'s exposures go to `exposed`, and until the first of them Qt paints nothing
// of the window. Call it from showEvent, before the window first appears, and again when Qt has
// made the native window anew. Returns false, changing nothing, where the window system cannot
// fill a window by itself (anything but X11).
bool FillExposedBlackByServer(QWidget& window, ExposureHandler exposed);

}  // namespace kugidama::platform
