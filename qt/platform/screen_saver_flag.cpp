#include "qt/platform/screen_saver_flag.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kugidama::platform {

namespace {
bool raised = false;
}  // namespace

void SetScreenSaverRunning(bool running) {
    raised = running;
#ifdef Q_OS_WIN
    // Receives the previous state of the flag; the program never looks at it.
    static UINT previousState = 0;
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previousState, 0);
#endif
}

bool ScreenSaverRunningRaised() {
    return raised;
}

}  // namespace kugidama::platform
