// The big-hit list panel in a black window of its own, for scripts/check-windows.sh: it looks at
// the panel and presses its keys as a viewer would (and at the panel at 150 % and 200 %). The
// window and the panel grow with the system's DPI. The panel opens at once with a few lines of
// each theme, and once the panel has the keyboard the window's title becomes
// "hit list panel check: ready". The program writes what the panel asked for on stdout ("end",
// "goOn", "enter end|continue|none") and ends.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "core/records/reel_themes.h"
#include "windows/platform/dpi_scale.h"
#include "windows/saver/hit_list_panel.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr UINT kReady = WM_APP;

void Report(const char* what) {
    std::puts(what);
    std::fflush(stdout);
    PostQuitMessage(0);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kReady) {
        SetWindowTextW(window, L"hit list panel check: ready");
        return 0;
    }
    if (message == WM_CLOSE) {
        Report("closed");
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = L"HitListPanelCheck";
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassExW(&windowClass);
    const HWND window = CreateWindowExW(0, L"HitListPanelCheck", L"hit list panel check",
                                        WS_POPUP | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight, nullptr,
                                        nullptr, instance, nullptr);
    if (window == nullptr) {
        std::fputs("error: no window\n", stderr);
        return 1;
    }
    std::unique_ptr<kugidama::win::HitListPanel> panel;
    try {
        using kugidama::ListPanelFocus;
        panel = std::make_unique<kugidama::win::HitListPanel>(
            instance, window,
            kugidama::win::HitListPanel::Actions{
                [] { Report("end"); }, [] { Report("goOn"); },
                [](ListPanelFocus focus) {
                    Report(focus == ListPanelFocus::kEnd        ? "enter end"
                           : focus == ListPanelFocus::kContinue ? "enter continue"
                                                                : "enter none");
                }});
        // The panel at the system's DPI, in the middle of a window that grows with it.
        const SIZE size = panel->Size();
        const int width = kugidama::win::Scaled(kWidth, kugidama::win::WindowDpi(window));
        const int height = kugidama::win::Scaled(kHeight, kugidama::win::WindowDpi(window));
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE);
        panel->SetUp({{(width - size.cx) / 2, (height - size.cy) / 2},
                      "マシンスペック タイプＤ",
                      "開始時刻 9:05:07"});
        panel->SetEmblem(&kugidama::kReelThemes[0]);
        // ③③③ after one spin in 確変, ＦＦＦ after 12345 spins, ⑩⑩⑩ after 123456 spins.
        panel->AddLine(
            "\x87\x42\x87\x42\x87\x42\x81\x40\x20    1 \x8a\x6d\x95\xcf\x92\x86  9:05:07");
        panel->AddLine(
            "\x82\x65\x82\x65\x82\x65\x81\x40\x20"
            "12345 \x81\x40\x81\x40\x81\x40 12:00:00");
        panel->AddLine(
            "\x87\x49\x87\x49\x87\x49\x81\x40\x20"
            "123456 \x8e\x9e\x92\x5a\x92\x86 23:59:59");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    panel->Show(true);
    // Taken once the loop runs, after the messages of the panel's opening.
    PostMessageW(window, kReady, 0, 0);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (panel->IsPanelMessage(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    panel.reset();
    DestroyWindow(window);
    CoUninitialize();
    return 0;
}
