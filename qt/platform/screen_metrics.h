// The screen size the saver lays its display out on. Needs the application object; the saver
// takes it once when its window is created.
#pragma once

#include <QRect>
#include <QSize>

namespace kugidama::platform {

// The primary screen's size in device-independent pixels, the pixels the saver window paints in;
// an empty size when there is no screen.
QSize ScreenSize();

// Whether a window at `onScreen` (in the screen's own pixels) is smaller than the monitor it stands
// on, the one holding its centre (the primary one when none does): a thumbnail, not a monitor's
// cover.
bool SmallerThanItsMonitor(const QRect& onScreen);

}  // namespace kugidama::platform
