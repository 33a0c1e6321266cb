#include "core/os/data_directory.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace kugidama::platform {

namespace {

std::wstring Environment(const wchar_t* name) {
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            return {};
        }
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

// The roaming application data folder: what %APPDATA% names, asked of the shell when the
// variable is not set.
std::filesystem::path RoamingAppData() {
    const std::wstring appData = Environment(L"APPDATA");
    if (!appData.empty()) {
        return appData;
    }
    PWSTR known = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) {
        folder = known;
    }
    CoTaskMemFree(known);
    return folder;
}

}  // namespace

std::filesystem::path DataDirectory() {
    const std::wstring chosen = Environment(L"KUGIDAMA_DIR");
    if (!chosen.empty()) {
        return chosen;
    }
    const std::filesystem::path appData = RoamingAppData();
    if (appData.empty()) {
        return {};
    }
    return appData / L"kugidama";
}

std::string DataDirectoryProblem() {
    if (DataDirectory().empty()) {
        return "the data folder cannot be found: neither KUGIDAMA_DIR nor APPDATA is set, and the "
               "system names no application data folder";
    }
    return {};
}

}  // namespace kugidama::platform
