// The screen size the saver lays its display out on (GetSystemMetrics SM_CXSCREEN/SM_CYSCREEN on
// Windows). Needs the application object; the saver takes it once when its window is created.
#pragma once

#include <QSize>

namespace kugidama::platform {

// The primary screen's size in device-independent pixels; an empty size when there is no screen.
QSize ScreenSize();

}  // namespace kugidama::platform
