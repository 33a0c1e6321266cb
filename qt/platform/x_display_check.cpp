#include "qt/platform/x_display_check.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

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
        QElapsedTimer trying;
        trying.start();
        for (;;) {
            xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
            const int error = xcb_connection_has_error(connection);
            xcb_disconnect(connection);
            if (error == 0) {
                return {};
            }
            // Only a connection the system refused is tried again; a server that answered and
            // said no (authorisation, a bad display name) says the same the next time.
            if (error != XCB_CONN_ERROR || trying.elapsed() >= kXConnectRetryMilliseconds) {
                break;
            }
            QThread::msleep(50);
        }
        named = QStringLiteral("DISPLAY=%1").arg(QString::fromLocal8Bit(display));
    }
    return QStringLiteral("no X display could be opened (%1)").arg(named);
#else
    return {};
#endif
}

namespace {

QtMessageHandler qtHandler = nullptr;
QByteArray failingProgram;

void EndOnDisplayConnectionFailure(QtMsgType type, const QMessageLogContext& context,
                                   const QString& message) {
    // Qt's X11 platform warns that it could not connect, then gives up with this fatal error.
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        const QString display = qEnvironmentVariable("DISPLAY");
        std::fprintf(stderr, "%s: the X display could not be opened (DISPLAY=%s): %s\n",
                     failingProgram.constData(), display.toLocal8Bit().constData(),
                     message.section(QLatin1Char('\n'), 0, 0).toLocal8Bit().constData());
        std::fflush(nullptr);
        std::_Exit(1);
    }
    if (qtHandler != nullptr) {
        qtHandler(type, context, message);
    }
}

}  // namespace

DisplayConnectionFailureExit::DisplayConnectionFailureExit(const QString& programName) {
    failingProgram = programName.toLocal8Bit();
    qtHandler = qInstallMessageHandler(EndOnDisplayConnectionFailure);
}

DisplayConnectionFailureExit::~DisplayConnectionFailureExit() {
    qInstallMessageHandler(qtHandler);
}

}  // namespace kugidama::platform
