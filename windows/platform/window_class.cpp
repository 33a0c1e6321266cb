/*
 * Fills in a window class from the caller's style and registers it, so that windows can then be
 * created under that name.
 */
#include "windows/platform/window_class.h"

namespace kugidama::win {

void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         WindowClassStyle style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style.doubleClicks ? CS_DBLCLKS : 0;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // With no brush Windows erases nothing, and the window's procedure has to cover the whole area
    // itself.
    windowClass.hbrBackground =
        style.black ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : nullptr;
    windowClass.lpszClassName = name;
    // Fails only when the class is there already, which then serves.
    RegisterClassExW(&windowClass);
}

}  // namespace kugidama::win
