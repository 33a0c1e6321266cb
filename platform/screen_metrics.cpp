#include "platform/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace kugidama::platform {

QSize ScreenSize() {
    // The same on Windows as elsewhere, and deliberately not GetSystemMetrics(SM_CXSCREEN): Qt
    // makes the process per-monitor DPI aware, so GetSystemMetrics answers in device pixels,
    // while the window paints in device-independent ones. On a screen scaled to 150 % the two
    // differ by half, and a display laid out on the device size would leave the window's middle
    // and drift past its right and bottom edges.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

}  // namespace kugidama::platform
