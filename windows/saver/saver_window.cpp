#include "windows/saver/saver_window.h"

#include "core/records/program_error.h"

namespace kugidama::win {

namespace {

constexpr wchar_t kClassName[] = L"KugidamaSaver";
constexpr wchar_t kCaption[] = L"SSaver";

}  // namespace

SaverWindow::SaverWindow(HINSTANCE instance, std::int32_t previewParent) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);

    // Window handles are 32-bit values on every Windows, also in a 64-bit process; the control
    // writes them as signed decimal numbers.
    const HWND parent = reinterpret_cast<HWND>(static_cast<std::intptr_t>(previewParent));
    if (previewParent != 0) {
        if (!IsWindow(parent)) {
            throw ProgramError("スクリーンセーバーを表示するウィンドウがありません");
        }
        RECT area{};
        GetClientRect(parent, &area);
        window_ = CreateWindowExW(0, kClassName, kCaption, WS_CHILD, 0, 0, area.right, area.bottom,
                                  parent, nullptr, instance, this);
    } else {
        window_ = CreateWindowExW(WS_EX_TOPMOST, kClassName, kCaption, WS_POPUP, 0, 0,
                                  GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                  nullptr, nullptr, instance, this);
    }
    if (window_ == nullptr) {
        throw ProgramError("スクリーンセーバーのウィンドウを作れません");
    }
    ShowCursor(FALSE);
    cursorHidden_ = true;
}

SaverWindow::~SaverWindow() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    if (cursorHidden_) {
        ShowCursor(TRUE);
    }
}

void SaverWindow::Show() const {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(window_);
}

LRESULT CALLBACK SaverWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<SaverWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT SaverWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            FormKeyDown();
            return 0;
        case WM_SYSCOMMAND:
            // No other screen saver is to start on top of this one.
            if ((wParam & 0xFFF0) == SC_SCREENSAVE) {
                return 1;
            }
            break;
        case WM_DESTROY:
            window_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void SaverWindow::FormKeyDown() {
    Close();
}

void SaverWindow::Close() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

}  // namespace kugidama::win
