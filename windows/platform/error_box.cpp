/*
 * Shows a UTF-8 text in a modal message box under the program title and returns once the viewer
 * has closed it.
 */
#include "windows/platform/error_box.h"

#include <string>

#include "windows/platform/wide_text.h"
#include "windows/shell/program_title.h"

namespace kugidama::win {

void ShowErrorBox(HWND owner, std::string_view utf8Text) {
    const std::wstring text = WideFromUtf8(utf8Text);
    const std::wstring title = ProgramTitle();
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace kugidama::win
