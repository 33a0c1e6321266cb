// Fuzzes the big-hit history file: any bytes read as the file, one line the saver builds added, the
// list saved and read again. The list read back is the list saved, and a file as the program
// writes it comes back byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "core/records/hit_history_record.h"
#include "core/records/program_error.h"
#include "core/records/settings_record.h"
#include "core/storage/hit_history.h"
#include "fuzz/fuzz_support.h"

namespace {

using kugidama::fuzz::Require;

// Bytes as the program writes a history file: lines that each end in CR LF, no CR anywhere else,
// no end-of-file mark, no more lines than the list holds.
bool AsTheProgramWritesIt(const QByteArray& bytes) {
    if (bytes.contains('\x1A') || (!bytes.isEmpty() && !bytes.endsWith("\r\n"))) {
        return false;
    }
    int lines = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
                return false;
            }
            ++lines;
        }
    }
    return lines <= kugidama::HitHistory::kCapacity;
}

bool SameLines(const kugidama::HitHistory& a, const kugidama::HitHistory& b) {
    if (a.count != b.count) {
        return false;
    }
    for (int i = 0; i < a.count; ++i) {
        if (a.lines[static_cast<std::size_t>(i)] != b.lines[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kugidama;

    FuzzedDataProvider input(data, size);
    // The new hit comes from the end of the input, so a real file at its front stays whole.
    const bool addHit = input.ConsumeBool();
    Settings settings;
    settings.digital = input.ConsumeIntegral<std::uint8_t>();
    settings.speck = input.ConsumeIntegral<std::uint8_t>();
    settings.keep = input.ConsumeBool();
    settings.hamaricount = input.ConsumeIntegral<std::int32_t>();
    const int sessionSpins = input.ConsumeIntegral<std::int32_t>();
    const bool kakuhenMode = input.ConsumeBool();
    const int leftSymbol = input.ConsumeIntegralInRange<int>(-1, 12);
    const int secondOfDay = input.ConsumeIntegralInRange<int>(0, 24 * 60 * 60 * 1000 - 1) / 1000;
    const TimeOfDay time{secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60};
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray bytes(rest.data(), static_cast<qsizetype>(rest.size()));

    // A thousand lines of up to a few kilobytes each: on the heap, not on the fuzzer's stack.
    const auto parsed = std::make_unique<HitHistory>();
    ParseHitHistory(rest, *parsed);
    Require(parsed->count >= 0 && parsed->count <= HitHistory::kCapacity,
            "the list holds at most its capacity");
    for (int i = 0; i < parsed->count; ++i) {
        const std::string& line = parsed->lines[static_cast<std::size_t>(i)];
        Require(line.find_first_of("\r\x1A") == std::string::npos,
                "a line read holds neither CR nor the end-of-file mark");
    }

    const QString path = kugidama::fuzz::ScratchFilePath(QStringLiteral("KUGIDAMA.DAT"));
    const std::filesystem::path file = path.toStdString();
    try {
        SaveHitHistory(*parsed, file);
    } catch (const ProgramError&) {
        Require(false, "a save to a writable directory succeeds");
    }
    if (AsTheProgramWritesIt(bytes)) {
        QFile saved(path);
        Require(saved.open(QIODevice::ReadOnly) && saved.readAll() == bytes,
                "a file as the program writes it is saved again byte for byte");
    }

    const bool added = addHit && AddHitLine(*parsed, BuildHitLine(settings, sessionSpins,
                                                                  kakuhenMode, leftSymbol, time));
    if (added) {
        SaveHitHistory(*parsed, file);
    }
    const auto loaded = std::make_unique<HitHistory>();
    loaded->count = 7;  // a load starts the list afresh
    try {
        LoadHitHistory(*loaded, file, 1);
    } catch (const ProgramError&) {
        Require(false, "a file just saved can be read");
    }
    Require(SameLines(*parsed, *loaded), "the list read back is the list saved");
    return 0;
}
