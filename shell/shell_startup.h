// The shell's first and last steps: deciding the run mode from the command line before any window
// exists, and putting things back at the very end of the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "shell/run_mode.h"

namespace kugidama {

// The first argument as the screen-saver control passes it: compared whole and case-sensitively,
// so "/S" and "-s" run the saver but "/s1", "--s" or "/c:1234" open the settings dialog.
RunMode RunModeForSwitch(std::string_view firstArgument);

// The second argument as a signed 32-bit decimal number (an optional sign, then digits only);
// anything else, including a number outside 32 bits, is 0.
std::int32_t PreviewParentFromArgument(std::string_view secondArgument);

// Decides RunMode and PreviewParent into Records() from the arguments after the program's name,
// and raises the screen-saver-running flag in saver mode (and only then).
void ShellStartup(const std::vector<std::string>& arguments);

// Lowers the screen-saver-running flag again in saver mode, and releases the day's history lines
// and the date text.
void ShellShutdown();

// The caption of the program's message boxes: the executable's file name without its directory and
// its extension, the first character as it is and the rest in lower case ("KUGIDAMA.SCR" gives
// "Kugidama").
QString ProgramTitle(const QString& executablePath);

}  // namespace kugidama
