#include "windows/setup/dialog_placement.h"

#include <algorithm>

namespace kugidama::win {

POINT CentredPlace(HWND owner, SIZE size) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT ownerRect{};
    if (owner == nullptr || !GetWindowRect(owner, &ownerRect)) {
        GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        return {(monitor.rcMonitor.left + monitor.rcMonitor.right - size.cx) / 2,
                (monitor.rcMonitor.top + monitor.rcMonitor.bottom - size.cy) / 2};
    }
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // Over the owner's middle, but never past the work area's edges: the caption must stay
    // where the viewer can take it, the top-left corner first where the dialog is the larger.
    const LONG x = (ownerRect.left + ownerRect.right - size.cx) / 2;
    const LONG y = (ownerRect.top + ownerRect.bottom - size.cy) / 2;
    return {std::max(work.left, std::min(x, work.right - size.cx)),
            std::max(work.top, std::min(y, work.bottom - size.cy))};
}

}  // namespace kugidama::win
