// The system's screen-saver-running flag, which a saver raises while it runs. X11 has no such
// flag, so raising it only records the state (which the shell's tests look at).
#pragma once

namespace kugidama::platform {

void SetScreenSaverRunning(bool running);

// What this process last set, false before the first call.
bool ScreenSaverRunningRaised();

}  // namespace kugidama::platform
