// Qt ends the process with an abort (and a core dump) when its X11 platform cannot open the
// display. A screen saver started without one (DISPLAY unset or empty, or naming a server that is
// not there) should instead say so in one line and end with a failure, so this is asked first.
#pragma once

#include <QString>

namespace kugidama::platform {

// Whether this process will show its windows through X11: Qt's platform is xcb, by choice or by
// default (no Wayland display to prefer).
bool UsesXDisplay();

// Opens and closes a connection to the X display the program will use. A server busy with many
// clients connecting at once (one saver per monitor, all started together) may refuse some for a
// moment: a refused connection is tried again for a short while, as Xlib does. Gives the one-line
// reason when none could be opened, naming DISPLAY's value; empty when the display is there.
QString XDisplayProblem();

// How long a refused connection is tried again.
inline constexpr int kXConnectRetryMilliseconds = 2000;

// While it lives, Qt's fatal error for a display its own connection could not reach (the server
// answered the check above, then refused Qt) ends the process with status 1 and the reason in one
// line on stderr, "program: reason", instead of an abort and a core dump. Every other message
// goes on to Qt's own handler.
class DisplayConnectionFailureExit {
  public:
    explicit DisplayConnectionFailureExit(const QString& programName);
    ~DisplayConnectionFailureExit();
    DisplayConnectionFailureExit(const DisplayConnectionFailureExit&) = delete;
    DisplayConnectionFailureExit& operator=(const DisplayConnectionFailureExit&) = delete;
};

}  // namespace kugidama::platform
