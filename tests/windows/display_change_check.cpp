// Changes the display as a viewer's settings would, for scripts/check-windows-parts/: with
// WIDTH HEIGHT, the primary screen takes that resolution (ChangeDisplaySettingsEx, which wine's
// virtual desktop follows, telling every window with WM_DISPLAYCHANGE); with --tell, nothing
// changes but every top-level window is told that the display changed, as Windows tells them when
// a monitor comes or goes. Prints the screen's size afterwards; ends with 0 when the change was
// made, 1 when the system refused it, 2 for bad arguments.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == L"--tell") {
        const HDC screen = GetDC(nullptr);
        const int bits = GetDeviceCaps(screen, BITSPIXEL);
        ReleaseDC(nullptr, screen);
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(
            HWND_BROADCAST, WM_DISPLAYCHANGE, static_cast<WPARAM>(bits),
            MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)),
            SMTO_ABORTIFHUNG, 5000, &answer);
        std::printf("told: %dx%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return 0;
    }
    if (argc != 3) {
        std::fputs("usage: display_change_check WIDTH HEIGHT | --tell\n", stderr);
        return 2;
    }
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
    mode.dmPelsHeight = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG result = ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr);
    std::printf("result %ld: %dx%d\n", result, GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN));
    std::fflush(stdout);
    return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}
