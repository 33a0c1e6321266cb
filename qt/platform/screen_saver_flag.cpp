/*
 * Keeps one process-wide bool that the setter overwrites and the getter reads back, without
 * locking.
 */
#include "qt/platform/screen_saver_flag.h"

#include <QtGlobal>

namespace kugidama::platform {

namespace {
bool raised = false;
}  // namespace

void SetScreenSaverRunning(bool running) {
    raised = running;
}

bool ScreenSaverRunningRaised() {
    return raised;
}

}  // namespace kugidama::platform
