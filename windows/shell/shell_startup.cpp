#include "windows/shell/shell_startup.h"

#include <shellapi.h>

#include <array>
#include <optional>

#include "core/records/integer_text.h"
#include "core/records/process_records.h"

namespace kugidama::win {

namespace {

struct SwitchGroup {
    std::array<std::wstring_view, 8> switches;
    RunMode mode;
};

// Checked group by group in this order; whatever matches none opens the settings dialog.
constexpr std::array<SwitchGroup, 3> kSwitchGroups{{
    {{L"/s", L"/S", L"-s", L"-S"}, RunMode::rmSaver},
    {{L"/p", L"/P", L"-p", L"-P", L"/l", L"/L", L"-l", L"-L"}, RunMode::rmPreview},
    {{L"/a", L"/A", L"-a", L"-A"}, RunMode::rmPassword},
}};

// Receives the flag's earlier state from the system; nothing reads it back.
UINT screenSaverFlagCell = 0;

void SetScreenSaverRunning(bool running) {
    // The result is of no use: where the system refuses, the saver runs all the same.
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running ? TRUE : FALSE, &screenSaverFlagCell,
                          0);
}

}  // namespace

RunMode RunModeForSwitch(std::wstring_view firstArgument) {
    for (const SwitchGroup& group : kSwitchGroups) {
        for (const std::wstring_view candidate : group.switches) {
            if (!candidate.empty() && candidate == firstArgument) {
                return group.mode;
            }
        }
    }
    return RunMode::rmConfig;
}

std::int32_t PreviewParentFromArgument(std::wstring_view secondArgument) {
    // A window handle is written in ASCII digits; any other character makes it no number.
    std::string ascii;
    for (const wchar_t c : secondArgument) {
        if (c > 0x7F) {
            return 0;
        }
        ascii.push_back(static_cast<char>(c));
    }
    return IntegerFromText<std::int32_t>(ascii, {.sign = LeadingSign::kPlusOrMinus}).value_or(0);
}

std::vector<std::wstring> ArgumentsOf(const std::wstring& commandLine) {
    std::vector<std::wstring> arguments;
    // An empty line would give the program's own path as its name; there are no arguments then.
    if (commandLine.empty()) {
        return arguments;
    }
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(commandLine.c_str(), &count);
    if (words == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.emplace_back(words[i]);
    }
    LocalFree(words);
    return arguments;
}

std::vector<std::wstring> CommandLineArguments() {
    return ArgumentsOf(GetCommandLineW());
}

void ShellStartup(const std::vector<std::wstring>& arguments) {
    ProcessRecords& records = Records();
    records.previewParent = arguments.size() >= 2 ? PreviewParentFromArgument(arguments[1]) : 0;
    records.runMode = RunModeForSwitch(arguments.empty() ? std::wstring_view() : arguments[0]);
    if (records.runMode == RunMode::rmSaver) {
        SetScreenSaverRunning(true);
    }
}

void ShellShutdown(HWND applicationWindow) {
    ProcessRecords& records = Records();
    if (records.runMode == RunMode::rmSaver) {
        SetScreenSaverRunning(false);
    }
    if (applicationWindow != nullptr) {
        ShowWindow(applicationWindow, SW_SHOW);
        ShowWindow(applicationWindow, SW_HIDE);
    }
    for (std::string& line : records.hitHistory.lines) {
        std::string().swap(line);
    }
    records.hitHistory.count = 0;
    std::string().swap(records.settings.date);
}

}  // namespace kugidama::win
