// The system's screen-saver-running flag. Windows uses it to turn off the key combinations that
// would switch away from a running saver; X11 has no such flag, so on Linux raising it only
// records the state (which the shell's tests look at).
#pragma once

namespace kugidama::platform {

// SystemParametersInfo(SPI_SETSCREENSAVERRUNNING) on Windows; its result is of no interest.
void SetScreenSaverRunning(bool running);

// What this process last set, false before the first call.
bool ScreenSaverRunningRaised();

}  // namespace kugidama::platform
