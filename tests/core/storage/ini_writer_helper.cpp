// Saves to one INI file over and over, as a saver or settings dialog process would: used by the
// test of two processes saving at once. Arguments: file, writer id, rounds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/records/program_error.h"
#include "core/storage/ini_file.h"
#include "core/storage/settings_file.h"

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ini_writer_helper FILE ID ROUNDS\n");
        return 2;
    }
    const std::filesystem::path path = argv[1];
    const std::string section = std::string("WRITER-") + argv[2];
    const int rounds = std::stoi(argv[3]);
    try {
        for (int round = 0; round < rounds; ++round) {
            kugidama::UpdateIniFile(path, [&](kugidama::IniText& text) {
                text.WriteInteger(section, "round" + std::to_string(round), round);
            });
            kugidama::Settings settings;
            kugidama::DefaultSettings(settings);
            settings.allcount = round;
            kugidama::SaveSettings(settings, path);
        }
    } catch (const kugidama::ProgramError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
