// Saves to one INI file over and over, as a saver or settings dialog process would: used by the
// test of two processes saving at once. Arguments: file, writer id, rounds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/records/program_error.h"
#include "tests/core/storage/ini_writer_rounds.h"

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ini_writer_helper FILE ID ROUNDS\n");
        return 2;
    }
    try {
        kugidama::testing::WriteIniRounds(argv[1], argv[2], std::stoi(argv[3]));
    } catch (const kugidama::ProgramError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
