/*
 * Works out where the data files are. The settings and the history are always in the data
 * directory; a sound is first looked for in the platform's sound folders. Paths are built afresh
 * at each call, so a caller that needs a steady one must keep it.
 */
#include "core/storage/data_files.h"

#include <system_error>

#include "core/os/data_directory.h"
#include "core/os/file_system.h"

namespace kugidama {

namespace {
std::filesystem::path InDataDirectory(const char* name) {
    return platform::DataDirectory() / name;
}

std::filesystem::path SoundFilePath(const char* name) {
    const std::filesystem::path folder = FirstFolderHolding(platform::SoundFileFolders(), name);
    // With the sound in none of the folders the path still names a place in the data directory, so
    // callers must check that the file is there.
    return folder.empty() ? InDataDirectory(name) : folder / name;
}
}  // namespace

std::filesystem::path IniPath() {
    return InDataDirectory(kIniFileName);
}
std::filesystem::path HistoryPath() {
    return InDataDirectory(kHistoryFileName);
}
std::filesystem::path ReachSoundPath() {
    return SoundFilePath(kReachSoundFileName);
}
std::filesystem::path FeverSoundPath() {
    return SoundFilePath(kFeverSoundFileName);
}

std::filesystem::path FirstFolderHolding(const std::vector<std::filesystem::path>& folders,
                                         std::string_view name) {
    // The order of `folders` decides: the first one holding the name wins.
    for (const std::filesystem::path& folder : folders) {
        if (SoundFilePresent(folder / name)) {
            return folder;
        }
    }
    return {};
}

bool SoundFilePresent(const std::filesystem::path& path) {
    std::error_code error;
    // With `error` passed, a failed lookup does not throw. Links are followed, so a link to a
    // directory is turned down too.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string PathText(const std::filesystem::path& path) {
    return platform::PathText(path);
}

}  // namespace kugidama
