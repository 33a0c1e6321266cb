#include "windows/shell/program_title.h"

#include <windows.h>

#include <vector>

namespace kugidama::win {

std::wstring ProgramTitleOf(std::wstring_view executablePath) {
    std::wstring_view name = executablePath;
    if (const std::size_t slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    std::wstring title(name);
    if (title.size() > 1) {
        CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    }
    return title;
}

std::wstring ProgramTitle() {
    // Long enough for any path the system hands a program, long-path folders included.
    std::vector<wchar_t> path(32768);
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return L"Kugidama";
    }
    // The screen-saver control may start the program by its short 8.3 name (KUGIDA~1.SCR); the
    // title is made from the name the viewer gave the file.
    std::vector<wchar_t> longPath(32768);
    const DWORD longLength =
        GetLongPathNameW(path.data(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (longLength > 0 && longLength < longPath.size()) {
        return ProgramTitleOf(std::wstring_view(longPath.data(), longLength));
    }
    return ProgramTitleOf(std::wstring_view(path.data(), length));
}

}  // namespace kugidama::win
