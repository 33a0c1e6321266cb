/*
 * Measures a window's DPI and turns 96-DPI layout sizes into sizes for that DPI. The newer user32
 * calls are looked up by name at run time, so the program still starts where they are absent. Each
 * caller keeps its looked-up pointer in a function static, so the search runs once, and takes
 * another path when it is null.
 */
#include "windows/platform/dpi_scale.h"

namespace kugidama::win {

namespace {

// A user32 call that older systems lack, or nullptr there.
template <typename Function>
Function User32Call(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return nullptr;
    }
    const FARPROC address = GetProcAddress(user32, name);
    // Through the generic function pointer type, which converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using SetDialogDpiChangeBehaviorCall = BOOL(WINAPI*)(HWND, int, int);

// The values of DIALOG_DPI_CHANGE_BEHAVIORS.
constexpr int kDialogDpiChangeDisableAll = 0x0001;

}  // namespace

UINT WindowDpi(HWND window) {
    static const auto getDpiForWindow = User32Call<GetDpiForWindowCall>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    // Also reached with a null window or when the call above returns 0.
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

int Scaled(int pixels, UINT dpi) {
    // MulDiv rounds to the nearest pixel and keeps a 64-bit product: 15 at 120 DPI is 18.75,
    // giving 19.
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

int PictureMultiple(UINT dpi) {
    // Adding half of 96 before the integer division rounds: 143 gives 191 / 96 = 1, 144 gives 192
    // / 96 = 2.
    const int multiple = static_cast<int>((dpi + kDesignDpi / 2) / kDesignDpi);
    return multiple > 1 ? multiple : 1;
}

RECT WindowRectForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi =
        User32Call<AdjustWindowRectExForDpiCall>("AdjustWindowRectExForDpi");
    RECT rect = client;
    if (adjustForDpi != nullptr) {
        adjustForDpi(&rect, style, FALSE, exStyle, dpi);
    } else {
        // Takes no DPI, so `dpi` has no effect on this path.
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return rect;
}

void KeepDialogFromRescaling(HWND dialog) {
    static const auto setBehaviour =
        User32Call<SetDialogDpiChangeBehaviorCall>("SetDialogDpiChangeBehavior");
    if (setBehaviour != nullptr) {
        // The first value is the mask of bits to change, the second their new state.
        setBehaviour(dialog, kDialogDpiChangeDisableAll, kDialogDpiChangeDisableAll);
    }
}

}  // namespace kugidama::win
