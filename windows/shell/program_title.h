// The program title, the caption of the program's message boxes and of its hidden application
// window: the executable's file name without its folder and extension, the first character as it
// is and the rest in lower case ("KUGIDAMA.SCR" gives "Kugidama").
#pragma once

#include <string>
#include <string_view>

namespace kugidama::win {

// The title for an executable's path; the path may use \ or / between folders.
std::wstring ProgramTitleOf(std::wstring_view executablePath);

// This process's title, from its executable's long name.
std::wstring ProgramTitle();

}  // namespace kugidama::win
