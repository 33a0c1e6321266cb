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

// The core's readings of the control's two arguments (core/records/run_mode.h), for the wide
// arguments Windows hands over.
RunMode RunModeForSwitch(std::wstring_view firstArgument);
std::int32_t PreviewParentFromArgument(std::wstring_view secondArgument);

// The arguments after the program's name in `commandLine`, split at blanks with double quotes
// grouping, as the system splits every program's command line.
std::vector<std::wstring> ArgumentsOf(const std::wstring& commandLine);

// The window the settings dialog belongs to: the Screen Saver Settings start it as
// "/c:<window handle>" (some hosts as "/c <window handle>"), and wait for it while it stands over
// them. Null when the arguments name no window that exists: the dialog then stands on its own.
HWND ConfigOwnerFromArguments(const std::vector<std::wstring>& arguments);

// This process's arguments after its name.
std::vector<std::wstring> CommandLineArguments();

// Decides the run mode and the preview parent into Records(), and in saver mode (only then)
// raises the system's screen-saver-running flag.
void ShellStartup(const std::vector<std::wstring>& arguments);

// Lowers the screen-saver-running flag again in saver mode, lets the application window come and
// go once, and releases the day's history lines and the date text.
void ShellShutdown(HWND applicationWindow);

}  // namespace kugidama::win
