/*
 * Keeps one unclamped count per process: two hides reach -2, and two shows must follow before
 * CursorVisible holds.
 */
#include "qt/platform/cursor_count.h"

#include <QtGlobal>

namespace kugidama::platform {

namespace {
int displayCount = 0;
}  // namespace

int ShowCursor(bool show) {
    displayCount += show ? 1 : -1;
    return displayCount;
}

int CursorDisplayCount() {
    return displayCount;
}

bool CursorVisible() {
    return displayCount >= 0;
}

}  // namespace kugidama::platform
