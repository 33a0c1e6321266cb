// The window classes of the program's own windows, and the object each window stands for.
#pragma once

#include <windows.h>

namespace kugidama::win {

struct WindowClassStyle {
    // Painted black where nothing else is drawn.
    bool black = false;
    // Told of double clicks (WM_LBUTTONDBLCLK) instead of a second click.
    bool doubleClicks = false;
};

// Registers the class `name` of windows handled by `procedure`, showing the arrow pointer. A class
// registered already (for a second window of the kind) serves as it is.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         WindowClassStyle style = {});

// The object a window was made for (the last argument of its CreateWindowExW), kept with the
// window from its first message on; null for any message before that one.
template <typename Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace kugidama::win
