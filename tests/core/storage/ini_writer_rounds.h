// What one writer of the settings file does in the tests of writers saving at once, as a saver or
// settings dialog would: each round a key of its own, then the whole record.
#pragma once

#include <filesystem>
#include <string>

#include "core/storage/ini_file.h"
#include "core/storage/settings_file.h"

namespace kugidama::testing {

// Throws ProgramError when a save is refused.
inline void WriteIniRounds(const std::filesystem::path& path, const std::string& id, int rounds) {
    const std::string section = "WRITER-" + id;
    for (int round = 0; round < rounds; ++round) {
        UpdateIniFile(path, [&](IniText& text) {
            text.WriteInteger(section, "round" + std::to_string(round), round);
        });
        Settings settings;
        DefaultSettings(settings);
        settings.allcount = round;
        SaveSettings(settings, path);
    }
}

}  // namespace kugidama::testing
