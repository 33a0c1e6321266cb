#include "qt/platform/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace kugidama::platform {

QSize ScreenSize() {
    // In device-independent pixels, as the window paints: a display laid out on the device size
    // of a screen scaled to 150 % would leave the window's middle and drift past its edges.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

bool SmallerThanItsMonitor(const QRect& onScreen) {
    // Monitors in the screen's own pixels, as the window system gives the window's place.
    const auto inPixels = [](const QScreen* screen) {
        const QRect geometry = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        return QRect(QPoint(qRound(geometry.x() * ratio), qRound(geometry.y() * ratio)),
                     QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
    };
    const QScreen* standsOn = QGuiApplication::primaryScreen();
    if (standsOn == nullptr) {
        return false;
    }
    // The monitors of the primary's desktop, where the host's windows stand; another X screen
    // counts its pixels from its own corner.
    for (const QScreen* screen : standsOn->virtualSiblings()) {
        if (inPixels(screen).contains(onScreen.center())) {
            standsOn = screen;
            break;
        }
    }
    const QSize monitor = inPixels(standsOn).size();
    return onScreen.width() < monitor.width() || onScreen.height() < monitor.height();
}

}  // namespace kugidama::platform
