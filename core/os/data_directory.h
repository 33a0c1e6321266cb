// The directory that holds the settings, history and sound files (the Windows directory on
// Windows). On Linux: $KUGIDAMA_DIR if set, else $XDG_CONFIG_HOME/kugidama, else
// $HOME/.config/kugidama. It is not created here; whoever first writes a file there creates it.
// KUGIDAMA_DIR is taken byte for byte: a name that is not UTF-8 text still means that folder (it
// is then made, when missing, as soon as it is asked for, and reached through its descriptor).
#pragma once

#include <QString>

namespace kugidama::platform {

QString DataDirectory();

// Why the data folder cannot be used at all (a KUGIDAMA_DIR that is not UTF-8 text and cannot be
// opened or made), in one line; empty when it can.
QString DataDirectoryProblem();

}  // namespace kugidama::platform
