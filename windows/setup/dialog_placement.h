// Where a dialog of the settings' kind opens: over the window it belongs to, or on its own in the
// middle of the main monitor.
#pragma once

#include <windows.h>

namespace kugidama::win {

// The top-left corner for a window of `size`: centred over `owner` and kept inside the work area
// of the monitor the owner stands on; without an owner, centred on the primary monitor.
POINT CentredPlace(HWND owner, SIZE size);

}  // namespace kugidama::win
