// The directory that holds the settings, history and sound files (the Windows directory on
// Windows). On Linux: $KUGIDAMA_DIR if set, else $XDG_CONFIG_HOME/kugidama, else
// $HOME/.config/kugidama. It is not created here; whoever first writes a file there creates it.
#pragma once

#include <QString>

namespace kugidama::platform {

QString WindowsDir();

// Creates the data directory if it does not exist yet; false when that is refused.
bool EnsureWindowsDir();

}  // namespace kugidama::platform
