// The screen size the saver lays its display out on. Needs the application object; the saver
// takes it once when its window is created.
#pragma once

#include <QSize>

namespace kugidama::platform {

// The primary screen's size in device-independent pixels, the pixels the saver window paints in;
// an empty size when there is no screen.
QSize ScreenSize();

}  // namespace kugidama::platform
