/*
 * Turns the command line into the shared records at startup and clears part of them at shutdown.
 * ShellStartup must run before anything reads the run mode. ShellShutdown looks at that mode again
 * to decide whether to lower the flag, so the mode must not change in between.
 */
#include "shell/shell_startup.h"

#include <array>

#include <QFileInfo>

#include "platform/screen_saver_flag.h"
#include "shell/process_records.h"

namespace kugidama {

namespace {

struct SwitchGroup {
    // Groups with fewer than eight switches leave the remaining entries empty.
    std::array<std::string_view, 8> switches;
    RunMode mode;
};

// Checked group by group in this order; whatever matches none opens the settings dialog.
constexpr std::array<SwitchGroup, 3> kSwitchGroups{{
    {{"/s", "/S", "-s", "-S"}, RunMode::rmSaver},
    {{"/p", "/P", "-p", "-P", "/l", "/L", "-l", "-L"}, RunMode::rmPreview},
    {{"/a", "/A", "-a", "-A"}, RunMode::rmPassword},
}};

}  // namespace

RunMode RunModeForSwitch(std::string_view firstArgument) {
    for (const SwitchGroup& group : kSwitchGroups) {
        for (const std::string_view candidate : group.switches) {
            // Without the empty check, a start without arguments would match the unused entries of
            // the first group and run the saver.
            if (!candidate.empty() && candidate == firstArgument) {
                return group.mode;
            }
        }
    }
    return RunMode::rmConfig;
}

std::int32_t PreviewParentFromArgument(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return 0;
    }
    // Up to 2^31, the magnitude of the smallest 32-bit number.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so a long number is rejected before the 64-bit value can
        // overflow.
        if (magnitude > kLimit) {
            return 0;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // "-2147483648" passes, while "2147483648" reaches the limit without a sign and gives 0.
    if (value > INT32_MAX) {
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

void ShellStartup(const std::vector<std::string>& arguments) {
    ProcessRecords& records = Records();
    records.previewParent = arguments.size() >= 2 ? PreviewParentFromArgument(arguments[1]) : 0;
    records.runMode = RunModeForSwitch(arguments.empty() ? std::string_view() : arguments[0]);
    if (records.runMode == RunMode::rmSaver) {
        platform::SetScreenSaverRunning(true);
    }
}

void ShellShutdown() {
    ProcessRecords& records = Records();
    if (records.runMode == RunMode::rmSaver) {
        platform::SetScreenSaverRunning(false);
    }
    for (std::string& line : records.hitHistory.lines) {
        // Swapping with an empty string also gives up the line's buffer, which clear() need not
        // do.
        std::string().swap(line);
    }
    records.hitHistory.count = 0;
    std::string().swap(records.settings.date);
}

QString ProgramTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace kugidama
