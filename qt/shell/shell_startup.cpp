/*
 * Turns the command line and the host's window variable into the run mode and window that the rest
 * of the process reads from Records(), and undoes the process-wide parts at the end. ShellStartup
 * reads the Windows switches first, then lets HostCommandFor override them when a screen-saver
 * host is asking. HostCommandFor splits words with OptionIn, sorts them by the two option tables
 * and parses ids with WindowIdFromText. ShellShutdown relies on the run mode that startup stored
 * to know whether to lower the flag again.
 */
#include "qt/shell/shell_startup.h"

#include <algorithm>
#include <array>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "core/records/integer_text.h"
#include "core/records/process_records.h"
#include "qt/platform/screen_saver_flag.h"

namespace kugidama {

namespace {

// The options every X screen-saver hack understands, without their leading - or --. The host's
// window comes from root and window-id; the others ask for things a host may pass but that do not
// apply here (a frame counter, a visual, a window of its own), so they are taken and ignored.
constexpr std::array<std::string_view, 11> kHackFlags{"root",      "window",  "mono",   "install",
                                                      "noinstall", "fps",     "no-fps", "pair",
                                                      "sync",      "no-sync", "verbose"};
// Each of these takes a value, attached with = or as the next word, though only window-id's is
// used. An option missing from this table would leave its separate value behind as a stray word,
// which counts as unknown.
constexpr std::array<std::string_view, 10> kHackOptionsWithValue{
    "window-id", "visual",     "display", "geometry",   "name",
    "bg",        "background", "fg",      "foreground", "xrm"};

template <std::size_t N>
bool Holds(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// "-name", "--name" and "--name=value" give "name" (and the value); anything else is no option.
struct OptionWord {
    // Both views point into the word that was parsed, so they are valid only as long as that
    // argument string.
    std::string_view name;
    // Empty but present for "--name=", which differs from no value: the next word is then not
    // taken.
    std::optional<std::string_view> attachedValue;
};
std::optional<OptionWord> OptionIn(std::string_view word) {
    if (word.size() < 2 || word.front() != '-') {
        return std::nullopt;
    }
    // A bare "--" leaves an empty name, which neither table holds, so it ends up as an unknown
    // argument.
    word.remove_prefix(word.starts_with("--") ? 2 : 1);
    OptionWord option{word, std::nullopt};
    // Only the first = splits, so a value may contain more of them.
    if (const std::size_t equals = word.find('='); equals != std::string_view::npos) {
        option.name = word.substr(0, equals);
        option.attachedValue = word.substr(equals + 1);
    }
    return option;
}

}  // namespace

// The prefix alone picks the base: "0x1a" is read as hexadecimal 1a and gives 26, while "26" is
// read as decimal.
std::optional<std::uint32_t> WindowIdFromText(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    }
    // Ten digits cover every 32-bit id in either base; a longer text is no id a host writes.
    const auto id = IntegerFromText<std::uint32_t>(text, {.base = base, .maxDigits = 10});
    // In a HostCommand 0 stands for the root window, so a written 0 is refused rather than taken
    // as that request.
    if (!id || *id == 0) {
        return std::nullopt;
    }
    return id;
}

// Scans all the words before deciding, since whether an unknown word is an error depends on
// whether a host is asking at all. Precedence for the window is --window-id, then the variable,
// then the root window.
HostCommand HostCommandFor(const std::vector<std::string>& arguments,
                           const std::optional<std::string>& windowVariable) {
    // The Windows switches keep their meaning whatever the environment says.
    if (!arguments.empty() && RunModeForSwitch(arguments[0]) != RunMode::rmConfig) {
        return {};
    }
    bool root = false;
    bool help = false;
    // Stays true for an empty command line too, so the variable alone is enough to start the
    // saver. With "/c" it turns false, and an inherited variable does not keep the settings dialog
    // from opening.
    bool onlyHackOptions = true;
    std::optional<std::string_view> windowIdText;
    std::string unknown;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::optional<OptionWord> option = OptionIn(arguments[i]);
        if (!option) {
            onlyHackOptions = false;
            if (unknown.empty()) {
                unknown = arguments[i];
            }
            continue;
        }
        if (option->name == "help" || option->name == "h") {
            help = true;
        } else if (option->name == "root" && !option->attachedValue) {
            root = true;
        } else if (Holds(kHackOptionsWithValue, option->name)) {
            std::optional<std::string_view> value = option->attachedValue;
            if (!value && i + 1 < arguments.size()) {
                // Advancing i consumes the value, so in "--geometry 800x600" the second word is
                // not scanned as an argument of its own.
                value = arguments[++i];
            }
            if (option->name == "window-id") {
                if (!value) {
                    // Here i has not moved, so the message names the option itself.
                    return {HostCommand::Kind::kBadArgument, 0,
                            "the option " + arguments[i] + " needs a window id"};
                }
                windowIdText = value;
            }
        } else if (!Holds(kHackFlags, option->name) || option->attachedValue) {
            // A flag with an attached value lands here as well: "--root=1" is unknown, not a
            // request for the root window.
            onlyHackOptions = false;
            if (unknown.empty()) {
                unknown = arguments[i];
            }
        }
    }
    const bool variableSet = windowVariable && !windowVariable->empty();
    const bool hostAsked = root || windowIdText || (variableSet && onlyHackOptions);
    // Unknown words are no error without a host's request: "--data-counter" alone gives kNone and
    // is left to the caller.
    if (!hostAsked && !help) {
        return {};
    }
    // Tested before the unknown words, so "--help --other" still prints the help.
    if (help) {
        return {HostCommand::Kind::kHelp, 0, {}};
    }
    if (!unknown.empty()) {
        return {HostCommand::Kind::kBadArgument, 0, "unknown argument " + unknown};
    }
    if (windowIdText) {
        if (const auto id = WindowIdFromText(*windowIdText)) {
            return {HostCommand::Kind::kRun, *id, {}};
        }
        // A bad explicit id ends the matter; it does not fall back to the variable.
        return {HostCommand::Kind::kBadArgument, 0,
                "not a window id: " + std::string(*windowIdText)};
    }
    if (variableSet) {
        if (const auto id = WindowIdFromText(*windowVariable)) {
            return {HostCommand::Kind::kRun, *id, {}};
        }
        return {HostCommand::Kind::kBadArgument, 0,
                "XSCREENSAVER_WINDOW is not a window id: " + *windowVariable};
    }
    // Reached only through --root with neither an id nor a variable, hence window 0.
    return {HostCommand::Kind::kRun, 0, {}};
}

// The option names are written out by hand, so a change to the option tables has to be carried
// over here.
std::string HostUsage(std::string_view programName) {
    const std::string name(programName);
    return "Usage: " + name +
           " [/s [WINDOW] | /p | /a | /c]\n"
           "       " +
           name +
           " [--root] [--window-id ID] [hack options]\n"
           "       " +
           name +
           " --data-counter [--picture FILE.png] [--today YYYY-MM-DD]\n"
           "\n"
           "A pachinko machine's centre display as a screen saver.\n"
           "\n"
           "  /s             run the saver full screen; with WINDOW (decimal), inside that window\n"
           "  /p, /a         preview and password requests of the Windows screen-saver control\n"
           "  (nothing), /c  open the settings dialog\n"
           "  --data-counter the hall's data counter of the days played (or with --picture its\n"
           "                 picture written to FILE.png)\n"
           "\n"
           "As the screen saver of xscreensaver, mate-screensaver or xsecurelock:\n"
           "  --root         run inside the window in XSCREENSAVER_WINDOW, or on the root window\n"
           "  --window-id ID run inside window ID (hexadecimal 0x... or decimal)\n"
           "  XSCREENSAVER_WINDOW=ID  the host's window, hexadecimal 0x... or decimal\n"
           "  --help         show this text\n"
           "The usual hack options (--fps, --visual V, --window, --mono, --install, ...) are\n"
           "accepted and ignored. The host ends the saver with SIGTERM; the day's counters and\n"
           "big-hit list are saved first.\n"
           "\n"
           "On Wayland (sway, labwc, niri, river, Wayfire, COSMIC, KDE: swayidle; Hyprland:\n"
           "hypridle) the idle daemon starts \"" +
           name +
           " /s\", which covers every output from the\n"
           "overlay layer and ends itself on input; resume needs to end it only if still there:\n"
           "  exec swayidle -w timeout 600 '" +
           name +
           " /s & echo $! >\"$XDG_RUNTIME_DIR/kugidama.pid\"' \\\n"
           "      resume 'pkill -F \"$XDG_RUNTIME_DIR/kugidama.pid\" -x kugidama'\n"
           "A session lock hides it (sway 1.7: end the saver before swaylock). GNOME is not\n"
           "supported.\n";
}

HostCommand ShellStartup(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& windowVariable) {
    ProcessRecords& records = Records();
    records.previewParent = arguments.size() >= 2 ? PreviewParentFromArgument(arguments[1]) : 0;
    records.runMode = RunModeForSwitch(arguments.empty() ? std::string_view() : arguments[0]);
    const HostCommand host = HostCommandFor(arguments, windowVariable);
    records.hostMode = host.kind == HostCommand::Kind::kRun;
    records.hostWindow = records.hostMode ? host.window : 0;
    // The first pass took the words for Windows switches: in "--window-id 42" the 42 was offered
    // as a preview parent. A host's run replaces both results.
    if (records.hostMode) {
        records.runMode = RunMode::rmSaver;
        records.previewParent = 0;
    }
    // Comes after the override, so that a host's run raises the flag too.
    if (records.runMode == RunMode::rmSaver) {
        platform::SetScreenSaverRunning(true);
    }
    return host;
}

// The run mode must still be the one ShellStartup stored, or the flag it raised stays up.
void ShellShutdown() {
    ProcessRecords& records = Records();
    if (records.runMode == RunMode::rmSaver) {
        platform::SetScreenSaverRunning(false);
    }
    for (std::string& line : records.hitHistory.lines) {
        // Swapping with a temporary gives the text's memory back, where clear() would normally
        // keep the capacity.
        std::string().swap(line);
    }
    // The emptied lines stay in their container, so the count has to be reset separately.
    records.hitHistory.count = 0;
    std::string().swap(records.settings.date);
}

QString ProgramTitle(const QString& executablePath) {
    // Only the last extension is cut: "Saver.V2.SCR" gives "Saver.v2" in the end.
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

// Call this once the application object exists, because Qt takes the arguments from it.
QString StartedProgramTitle() {
    const QStringList arguments = QCoreApplication::arguments();
    const QString started = arguments.isEmpty() ? QString() : arguments.first();
    return ProgramTitle(started.isEmpty() ? QCoreApplication::applicationFilePath() : started);
}

}  // namespace kugidama
