#include "core/storage/data_files.h"

#include <system_error>

#include "core/os/data_directory.h"
#include "core/os/file_system.h"

namespace kugidama {

namespace {
std::filesystem::path InDataDirectory(const char* name) {
    return platform::DataDirectory() / name;
}
}  // namespace

std::filesystem::path IniPath() {
    return InDataDirectory(kIniFileName);
}
std::filesystem::path HistoryPath() {
    return InDataDirectory(kHistoryFileName);
}
std::filesystem::path ReachSoundPath() {
    return InDataDirectory(kReachSoundFileName);
}
std::filesystem::path FeverSoundPath() {
    return InDataDirectory(kFeverSoundFileName);
}

bool SoundFilePresent(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::string PathText(const std::filesystem::path& path) {
    return platform::PathText(path);
}

}  // namespace kugidama
