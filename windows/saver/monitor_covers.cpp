/*
 * Lists the monitors once, at construction, makes a hidden popup window over each one not flagged
 * primary, and turns those windows' messages into calls of the CoverInput functions. Each window
 * is created with the object's address, from which the static procedure finds the object and hands
 * the message to Handle. A later change of monitors is not followed: it takes a new object.
 */
#include "windows/saver/monitor_covers.h"

#include <windowsx.h>

#include <algorithm>

#include "windows/platform/window_class.h"

namespace kugidama::win {

namespace {

constexpr wchar_t kClassName[] = L"KugidamaMonitorCover";

BOOL CALLBACK CollectOtherMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor whose details cannot be read is skipped like the primary one.
    if (GetMonitorInfoW(monitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY) == 0) {
        reinterpret_cast<std::vector<RECT>*>(data)->push_back(info.rcMonitor);
    }
    return TRUE;
}

}  // namespace

MonitorCovers::MonitorCovers(HINSTANCE instance, HWND saver, CoverInput input)
    : saver_(saver), input_(std::move(input)) {
    std::vector<RECT> monitors;
    // The enumeration finishes before the call returns, so the callback may fill a local vector.
    EnumDisplayMonitors(nullptr, nullptr, CollectOtherMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        return;
    }
    RegisterWindowClass(instance, kClassName, WindowProcedure,
                        {.black = true, .doubleClicks = true});
    for (const RECT& area : monitors) {
        // A cover that cannot be made leaves its monitor as it is; the saver runs all the same.
        const HWND window =
            CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kClassName,
                            L"SSaver", WS_POPUP, area.left, area.top, area.right - area.left,
                            area.bottom - area.top, nullptr, nullptr, instance, this);
        // Only windows that were made are listed, so cover numbers have no gaps: if the first of
        // two fails, the second monitor's cover is number 1.
        if (window != nullptr) {
            windows_.push_back(window);
        }
    }
}

MonitorCovers::~MonitorCovers() {
    for (const HWND window : windows_) {
        DestroyWindow(window);
    }
}

void MonitorCovers::Show() const {
    for (const HWND window : windows_) {
        // Shows the cover without activating it.
        ShowWindow(window, SW_SHOWNA);
    }
}

void MonitorCovers::Hide() const {
    for (const HWND window : windows_) {
        ShowWindow(window, SW_HIDE);
    }
}

LRESULT CALLBACK MonitorCovers::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    auto* self = WindowOwner<MonitorCovers>(window, message, lParam);
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(window, message, wParam, lParam);
}

LRESULT MonitorCovers::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEACTIVATE:
            // Refuses the activation but still lets the click through as a button message.
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE: {
            const auto found = std::find(windows_.begin(), windows_.end(), window);
            // The number is the place in windows_ plus one: the second window gives 1 + 1 = 2.
            const int monitor = static_cast<int>(found - windows_.begin()) + 1;
            input_.move(monitor, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        }
        case WM_LBUTTONDOWN:
            input_.leftDown();
            return 0;
        case WM_LBUTTONUP:
            // The release comes to the cover that took the press.
            input_.leftUp();
            return 0;
        case WM_LBUTTONDBLCLK:
            input_.doubleClick();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            input_.key();
            return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits itself, so they are masked off: 0xF142 becomes
            // 0xF140, SC_SCREENSAVE.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
                return 1;
            }
            break;
        case WM_DESTROY:
            // Messages that follow find no owner and get the default handling.
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kugidama::win
