// The shell's first and last steps: deciding the run mode from the command line before any window
// exists, and putting things back at the very end of the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "core/records/run_mode.h"

namespace kugidama {

// A window id as the Linux screen-saver hosts write it: hexadecimal with 0x (xscreensaver, mate)
// or decimal (xsecurelock). Anything else, 0 and ids beyond 32 bits included, is no window.
std::optional<std::uint32_t> WindowIdFromText(std::string_view text);

// What a command line in the manner of the Linux screen-saver hosts asks for. The Windows switches
// (/s, /p, /a and their spellings) always keep their meaning; beside them a host names its window
// with -root/--root, -window-id/--window-id ID or the XSCREENSAVER_WINDOW variable, and may add
// the usual hack options, which are accepted and ignored.
struct HostCommand {
    enum class Kind {
        kNone,         // not a host's command line: the Windows switches decide
        kRun,          // run the saver inside `window`
        kHelp,         // print the usage text and end
        kBadArgument,  // print `message` and the usage text to stderr and end with a failure
    };
    Kind kind = Kind::kNone;
    std::uint32_t window = 0;  // kRun: the host's window; 0 for the root window
    std::string message;
};

// `windowVariable` is XSCREENSAVER_WINDOW's value when it is set.
HostCommand HostCommandFor(const std::vector<std::string>& arguments,
                           const std::optional<std::string>& windowVariable);

// The usage text of --help.
std::string HostUsage(std::string_view programName);

// Decides RunMode, PreviewParent and the host mode into Records() from the arguments after the
// program's name and XSCREENSAVER_WINDOW's value, raises the screen-saver-running flag in saver
// mode (and only then), and returns the host command it found (kHelp and kBadArgument leave the
// run mode at rmConfig; the caller ends the process instead).
HostCommand ShellStartup(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& windowVariable = std::nullopt);

// Lowers the screen-saver-running flag again in saver mode, and releases the day's history lines
// and the date text.
void ShellShutdown();

// The caption of the program's message boxes: the executable's file name without its directory and
// its extension, the first character as it is and the rest in lower case ("KUGIDAMA.SCR" gives
// "Kugidama").
QString ProgramTitle(const QString& executablePath);

// The program title of this process, from the name it was started by (the first argument the
// application object got), not from the file a link of that name leads to: a link KUGIDAMA.SCR to
// the program gives "Kugidama". The executable's own path when no name was given.
QString StartedProgramTitle();

}  // namespace kugidama
