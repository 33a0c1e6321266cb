/*
 * Works out from the environment whether Qt will use its xcb platform, and makes a trial xcb
 * connection to see whether the display answers. Neither function needs a Qt application object,
 * so both can run before one is made. Built without KUGIDAMA_HAVE_XCB, they give false and an
 * empty reason.
 */
#include "qt/platform/x_display_check.h"

#ifdef KUGIDAMA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kugidama::platform {

bool UsesXDisplay() {
#ifdef KUGIDAMA_HAVE_XCB
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        return platform.startsWith("xcb");
    }
    // Without a choice Qt takes Wayland where a Wayland display is there, X11 everywhere else.
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

QString XDisplayProblem() {
#ifdef KUGIDAMA_HAVE_XCB
    const QByteArray display = qgetenv("DISPLAY");
    QString named;
    if (!qEnvironmentVariableIsSet("DISPLAY")) {
        named = QStringLiteral("DISPLAY is not set");
    } else if (display.isEmpty()) {
        named = QStringLiteral("DISPLAY is empty");
    } else {
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        const bool opened = xcb_connection_has_error(connection) == 0;
        // xcb_connect gives a connection object even when it fails, so it is released on both
        // paths, after its error state was read.
        xcb_disconnect(connection);
        if (opened) {
            return {};
        }
        named = QStringLiteral("DISPLAY=%1").arg(QString::fromLocal8Bit(display));
    }
    return QStringLiteral("no X display could be opened (%1)").arg(named);
#else
    return {};
#endif
}

}  // namespace kugidama::platform
