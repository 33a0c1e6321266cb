#include "windows/shell/application_window.h"

#include "core/records/program_error.h"

namespace kugidama::win {

namespace {

constexpr wchar_t kClassName[] = L"KugidamaApplication";

}  // namespace

ApplicationWindow::ApplicationWindow(HINSTANCE instance, const std::wstring& title) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassExW(&windowClass);
    // No size and a tool window: showing it at the end puts nothing on the screen or the taskbar.
    const int centreX = GetSystemMetrics(SM_CXSCREEN) / 2;
    const int centreY = GetSystemMetrics(SM_CYSCREEN) / 2;
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, title.c_str(), WS_POPUP, centreX,
                              centreY, 0, 0, nullptr, nullptr, instance, nullptr);
    if (window_ == nullptr) {
        throw ProgramError("アプリケーションのウィンドウを作れません");
    }
}

ApplicationWindow::~ApplicationWindow() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void ApplicationWindow::Hide() const {
    ShowWindow(window_, SW_HIDE);
}

}  // namespace kugidama::win
