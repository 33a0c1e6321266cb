#include "platform/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kugidama::platform {

QSize ScreenSize() {
#ifdef Q_OS_WIN
    return QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
#else
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
#endif
}

}  // namespace kugidama::platform
