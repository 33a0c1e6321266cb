// Reads the next error box of the Windows program for scripts/check-windows.sh, which cannot read
// a box's words from outside: waits for a shown message box titled "kugidama" (the program's
// title), prints its message as one line of UTF-8 and presses its OK button.
// Usage: message_box_text.exe SECONDS
//   exit status 0 when a box came and went within SECONDS seconds, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <string>

#include "windows/platform/wide_text.h"

namespace {

// The box's message is its longest static text: the icon beside it is a static without one.
BOOL CALLBACK KeepLongestText(HWND child, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (lstrcmpiW(className, L"Static") != 0) {
        return TRUE;
    }
    const int length = GetWindowTextLengthW(child);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), length + 1)));
    auto& longest = *reinterpret_cast<std::wstring*>(found);
    if (text.size() > longest.size()) {
        longest = text;
    }
    return TRUE;
}

}  // namespace

int wmain(int argumentCount, wchar_t** arguments) {
    if (argumentCount != 2) {
        std::fputs("usage: message_box_text.exe SECONDS\n", stderr);
        return 2;
    }
    const ULONGLONG deadline = GetTickCount64() + std::stoul(arguments[1]) * 1000ULL;
    HWND box = nullptr;
    while (box == nullptr || !IsWindowVisible(box)) {
        if (GetTickCount64() > deadline) {
            std::fputs("no box came\n", stderr);
            return 1;
        }
        Sleep(100);
        box = FindWindowW(L"#32770", L"kugidama");
    }
    std::wstring message;
    EnumChildWindows(box, KeepLongestText, reinterpret_cast<LPARAM>(&message));
    // One line: the box may break a long message where it likes.
    for (wchar_t& character : message) {
        if (character == L'\r' || character == L'\n') {
            character = L' ';
        }
    }
    std::fputs((kugidama::win::Utf8FromWide(message) + "\n").c_str(), stdout);
    std::fflush(stdout);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    while (IsWindow(box)) {
        if (GetTickCount64() > deadline) {
            std::fputs("the box stayed\n", stderr);
            return 1;
        }
        Sleep(100);
    }
    return 0;
}
