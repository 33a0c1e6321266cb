#include "windows/shell/shell_startup.h"

#include <shellapi.h>

#include <cstdint>

#include "core/records/process_records.h"
#include "windows/platform/wide_text.h"

namespace kugidama::win {

namespace {

// Receives the flag's earlier state from the system; nothing reads it back.
UINT screenSaverFlagCell = 0;

void SetScreenSaverRunning(bool running) {
    // The result is of no use: where the system refuses, the saver runs all the same.
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, running ? TRUE : FALSE, &screenSaverFlagCell,
                          0);
}

}  // namespace

RunMode RunModeForSwitch(std::wstring_view firstArgument) {
    return kugidama::RunModeForSwitch(Utf8FromWide(firstArgument));
}

std::int32_t PreviewParentFromArgument(std::wstring_view secondArgument) {
    // A character outside ASCII is no digit: its UTF-8 bytes make the text no number.
    return kugidama::PreviewParentFromArgument(Utf8FromWide(secondArgument));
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

HWND ConfigOwnerFromArguments(const std::vector<std::wstring>& arguments) {
    if (arguments.empty()) {
        return nullptr;
    }
    const std::wstring_view first = arguments[0];
    const bool switchC = first.size() >= 2 && (first[0] == L'/' || first[0] == L'-') &&
                         (first[1] == L'c' || first[1] == L'C');
    std::wstring_view number;
    if (switchC && first.size() > 3 && first[2] == L':') {
        number = first.substr(3);
    } else if (switchC && first.size() == 2 && arguments.size() >= 2) {
        number = arguments[1];
    } else {
        return nullptr;
    }
    const std::int32_t handle = PreviewParentFromArgument(number);
    if (handle <= 0) {
        return nullptr;
    }
    const HWND owner = reinterpret_cast<HWND>(static_cast<std::intptr_t>(handle));
    return IsWindow(owner) ? owner : nullptr;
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
