// Stands in for the Screen Saver Settings for scripts/check-windows.sh: opens a window of its own,
// starts the program's settings dialog for it ("/c:<its handle>"), as the control does, and says
// on stdout what it sees of the dialog while it stands and after it has gone. The check closes
// the dialog from outside.
// Usage: dialog_owner_check.exe PROGRAM
//   prints, once the dialog shows:  "owned: 1" (the dialog belongs to this window),
//     "owner enabled: 0" (this window takes no input meanwhile), "above owner: 1" (raising
//     this window leaves the dialog above it), "centre offset: DX,DY" (the dialog's middle from
//     this window's middle); after the program has ended: "owner enabled after: 1" and
//     "program status: N". Exit status 0 when the dialog showed and the program ended.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t kOwnerTitle[] = L"dialog owner check";

struct Search {
    HWND owner;
    HWND found = nullptr;
};

BOOL CALLBACK FindOwned(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Whether `upper` comes before `lower` in the stacking order of the top-level windows.
bool Above(HWND upper, HWND lower) {
    for (HWND window = GetWindow(lower, GW_HWNDPREV); window != nullptr;
         window = GetWindow(window, GW_HWNDPREV)) {
        if (window == upper) {
            return true;
        }
    }
    return false;
}

POINT Middle(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

int wmain(int argumentCount, wchar_t** arguments) {
    if (argumentCount != 2) {
        std::fputs("usage: dialog_owner_check.exe PROGRAM\n", stderr);
        return 2;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"DialogOwnerCheck";
    RegisterClassW(&windowClass);
    // Off the screen's middle, so that a dialog centred on the screen is not centred on it.
    const HWND owner =
        CreateWindowExW(0, windowClass.lpszClassName, kOwnerTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        60, 80, 420, 460, nullptr, nullptr, instance, nullptr);
    if (owner == nullptr) {
        return 1;
    }

    std::wstring commandLine = L"\"" + std::wstring(arguments[1]) + L"\" /c:" +
                               std::to_wstring(reinterpret_cast<std::intptr_t>(owner));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start the program (error %lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);

    bool seen = false;
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            break;
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (seen) {
            continue;
        }
        Search search{owner};
        EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr) {
            continue;
        }
        seen = true;
        Say("owned: 1");
        Say("owner enabled: " + std::to_string(IsWindowEnabled(owner) ? 1 : 0));
        // The owner brought to the top takes its dialog along above it.
        SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Say("above owner: " + std::to_string(Above(search.found, owner) ? 1 : 0));
        const POINT dialogMiddle = Middle(search.found);
        const POINT ownerMiddle = Middle(owner);
        Say("centre offset: " + std::to_string(dialogMiddle.x - ownerMiddle.x) + "," +
            std::to_string(dialogMiddle.y - ownerMiddle.y));
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    Say("owner enabled after: " + std::to_string(IsWindowEnabled(owner) ? 1 : 0));
    Say("program status: " + std::to_string(status));
    DestroyWindow(owner);
    return seen ? 0 : 1;
}
