#include "core/os/data_directory.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

#include "core/os/file_system.h"
#include "core/os/win32/environment_variable.h"
#include "core/os/win32/windows_directory_files.h"

namespace kugidama::platform {

namespace {

// The roaming application data folder: what %APPDATA% names, asked of the shell when the
// variable is not set.
std::filesystem::path RoamingAppData() {
    const std::wstring appData = EnvironmentVariable(L"APPDATA");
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
    const std::wstring chosen = EnvironmentVariable(L"KUGIDAMA_DIR");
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
    return CarryOverSettingsFile(CurrentDataFolderPlaces());
}

std::vector<std::filesystem::path> SoundFileFolders() {
    return SoundFileFolders(CurrentDataFolderPlaces());
}

std::filesystem::path WindowsDirectory() {
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const UINT length = GetWindowsDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
        if (length == 0) {
            return {};
        }
        if (length < folder.size()) {
            folder.resize(length);
            return folder;
        }
        folder.resize(length);
    }
}

DataFolderPlaces CurrentDataFolderPlaces() {
    return {DataDirectory(), WindowsDirectory(), !EnvironmentVariable(L"KUGIDAMA_DIR").empty()};
}

namespace {

constexpr wchar_t kSettingsFileName[] = L"KUGIDAMA.INI";

// A file of that name is there, whatever it is: a folder or a broken link in its place still
// means the viewer has something there, and nothing is copied over it.
bool AnythingAt(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FileAt(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::string CarryOverSettingsFile(const DataFolderPlaces& places) {
    if (places.folderChosen || places.dataFolder.empty() || places.windowsFolder.empty()) {
        return {};
    }
    const std::filesystem::path original = places.windowsFolder / kSettingsFileName;
    const std::filesystem::path copy = places.dataFolder / kSettingsFileName;
    if (AnythingAt(copy) || !FileAt(original)) {
        return {};
    }
    const auto failed = [&](const std::string& reason) {
        return "the settings of an earlier version (" + PathText(original) +
               ") cannot be copied to " + PathText(copy) + ": " + reason +
               ". The file in the Windows directory is unchanged.";
    };
    std::error_code error;
    std::filesystem::create_directories(places.dataFolder, error);
    if (error) {
        return failed(SystemErrorText(static_cast<std::uint32_t>(error.value())));
    }
    // Copied under a name of its own first, then renamed: a copy cut short (a full disk) never
    // stands as the settings file, and a settings file that appeared meanwhile is never replaced.
    const std::filesystem::path partial = places.dataFolder / L"KUGIDAMA.INI.copying";
    if (!CopyFileW(original.c_str(), partial.c_str(), FALSE)) {
        const DWORD code = GetLastError();
        DeleteFileW(partial.c_str());
        return failed(SystemErrorText(code));
    }
    if (!MoveFileExW(partial.c_str(), copy.c_str(), MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        DeleteFileW(partial.c_str());
        if (AnythingAt(copy)) {
            return {};  // another start of the program was quicker; its copy is the same file
        }
        return failed(SystemErrorText(code));
    }
    return {};
}

std::vector<std::filesystem::path> SoundFileFolders(const DataFolderPlaces& places) {
    std::vector<std::filesystem::path> folders{places.dataFolder};
    if (!places.folderChosen && !places.windowsFolder.empty()) {
        folders.push_back(places.windowsFolder);
    }
    return folders;
}

}  // namespace kugidama::platform
