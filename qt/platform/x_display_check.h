// Qt ends the process with an abort (and a core dump) when its X11 platform cannot open the
// display. A screen saver started without one (DISPLAY unset or empty, or naming a server that is
// not there) should instead say so in one line and end with a failure, so this is asked first.
#pragma once

#include <QString>

namespace kugidama::platform {

// Whether this process will show its windows through X11: Qt's platform is xcb, by choice or by
// default (no Wayland display to prefer).
bool UsesXDisplay();

// Opens and closes a connection to the X display the program will use. Gives the one-line reason
// when none could be opened, naming DISPLAY's value; empty when the display is there.
QString XDisplayProblem();

}  // namespace kugidama::platform
