#include "qt/platform/cursor_count.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kugidama::platform {

namespace {
int displayCount = 0;
}  // namespace

int ShowCursor(bool show) {
#ifdef Q_OS_WIN
    displayCount = ::ShowCursor(show ? TRUE : FALSE);
#else
    displayCount += show ? 1 : -1;
#endif
    return displayCount;
}

int CursorDisplayCount() {
    return displayCount;
}

bool CursorVisible() {
    return displayCount >= 0;
}

}  // namespace kugidama::platform
