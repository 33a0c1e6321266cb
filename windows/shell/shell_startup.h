// The shell's first and last steps on Windows: deciding the run mode from the command line before
// any window exists, telling the system that a screen saver runs, and putting that back at the end.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/run_mode.h"

namespace kugidama::win {

// The first argument as the screen-saver control passes it: compared whole and case-sensitively,
// so "/S" and "-s" run the saver but "/s1", "--s" or "/c:1234" open the settings dialog.
RunMode RunModeForSwitch(std::wstring_view firstArgument);

// The second argument as a signed 32-bit decimal number (an optional sign, then digits only);
// anything else, including a number outside 32 bits, is 0.
std::int32_t PreviewParentFromArgument(std::wstring_view secondArgument);

// The arguments after the program's name in `commandLine`, split at blanks with double quotes
// grouping, as the system splits every program's command line.
std::vector<std::wstring> ArgumentsOf(const std::wstring& commandLine);

// This process's arguments after its name.
std::vector<std::wstring> CommandLineArguments();

// Decides the run mode and the preview parent into Records(), and in saver mode (only then)
// raises the system's screen-saver-running flag.
void ShellStartup(const std::vector<std::wstring>& arguments);

// Lowers the screen-saver-running flag again in saver mode, lets the application window come and
// go once, and releases the day's history lines and the date text.
void ShellShutdown(HWND applicationWindow);

}  // namespace kugidama::win
