#include "windows/shell/password_box.h"

#include <windows.h>

#include <string>

#include "windows/shell/program_title.h"

namespace kugidama::win {

void ShowPasswordBox() {
    const std::wstring title = ProgramTitle();
    // No owner: the box stands in the middle of the screen, and in front, as the control panel
    // that asked is waiting for it.
    MessageBoxW(nullptr, kPasswordNotSupported, title.c_str(), MB_OK | MB_SETFOREGROUND);
}

}  // namespace kugidama::win
