#include "qt/platform/session_bus_avoidance.h"

#include <QByteArray>
#include <QtGlobal>

namespace kugidama::platform {

void KeepOffSessionBus() {
#ifdef Q_OS_LINUX
    // Qt's accessibility bridge asks for the session bus as soon as the first widget changes (it
    // is made by the X11 platform whatever the settings say). Without a bus, libdbus "autolaunches"
    // one (dbus-launch and a dbus-daemon that outlive the saver, one per monitor and start), and
    // where memory is tight Qt waits forever for its D-Bus thread. An address nothing can connect
    // to makes every D-Bus user in the process give up at once instead; a bus that is there is left
    // alone as well, since the saver offers and uses nothing on it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("disabled:"));
    qunsetenv("DBUS_STARTER_ADDRESS");
    qunsetenv("DBUS_STARTER_BUS_TYPE");
    // GTK, when Qt's GTK platform theme loads it, starts its own accessibility bridge on the bus.
    qputenv("NO_AT_BRIDGE", QByteArrayLiteral("1"));
    // An input method module (ibus, fcitx) talks D-Bus to its daemon; the saver takes no text, and
    // the compose module, Qt's own default, needs no service.
    qputenv("QT_IM_MODULE", QByteArrayLiteral("compose"));
#endif
}

}  // namespace kugidama::platform
