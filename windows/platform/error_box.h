// The program's error box: the one place where a failure reaches the viewer, with the error icon,
// one OK button and the program title as caption.
#pragma once

#include <windows.h>

#include <exception>
#include <string_view>

namespace kugidama::win {

// `owner` may be null; the box is then centred on the screen.
void ShowErrorBox(HWND owner, std::string_view utf8Text);

// Runs `handler` and shows whatever it throws in the error box, as the program's general error
// handler does: an exception must not run out of a window procedure into the system's code.
template <typename Handler>
void ReportingErrors(HWND owner, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ShowErrorBox(owner, error.what());
    } catch (...) {
        ShowErrorBox(owner, "予期しないエラーが発生しました");
    }
}

}  // namespace kugidama::win
