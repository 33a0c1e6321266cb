// Fuzzes loading and saving the settings file through the disk: any bytes as KUGIDAMA.INI, loaded,
// then a settings record saved over it. Loading never fails and reads what the text reads; a save
// stores what the text editor makes of the file, reads back as the record it saved, and keeps the
// value of every key that is not one of ours.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/records/program_error.h"
#include "core/records/settings_record.h"
#include "core/storage/ini_file.h"
#include "core/storage/ini_text.h"
#include "core/storage/settings_file.h"
#include "core/storage/settings_keys.h"
#include "fuzz/ini_fuzz_support.h"

namespace kugidama::fuzz {
namespace {

void WriteFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input can be stored");
    Require(file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                static_cast<qint64>(bytes.size()),
            "the input can be stored");
}

std::string ReadFile(const QString& path) {
    QFile file(path);
    Require(file.open(QIODevice::ReadOnly), "the saved file can be read");
    return file.readAll().toStdString();
}

// A record as the saver or the dialog could hold it. The date is a short date text as the
// program stores it: printable, without blanks or quotes at its ends.
Settings FuzzedSettings(FuzzedDataProvider& input) {
    Settings settings;
    settings.digital = input.ConsumeIntegral<std::uint8_t>();
    settings.speck = input.ConsumeIntegral<std::uint8_t>();
    for (bool* flag : {&settings.mousemove, &settings.mouseclick, &settings.mousedouble,
                       &settings.keydown, &settings.checklist, &settings.dispinf,
                       &settings.kakukeep, &settings.keep, &settings.sound, &settings.soundfever,
                       &settings.soundreach, &settings.typex, &settings.kakustatus}) {
        *flag = input.ConsumeBool();
    }
    settings.color = input.ConsumeIntegral<std::uint8_t>();  // only the low byte is read back
    settings.fevercount = input.ConsumeIntegral<std::int32_t>();
    settings.hamaricount = input.ConsumeIntegral<std::int32_t>();
    settings.allcount = input.ConsumeIntegral<std::int32_t>();
    const auto dateLength = input.ConsumeIntegralInRange<std::size_t>(0, 12);
    for (std::size_t i = 0; i < dateLength; ++i) {
        settings.date += input.ConsumeIntegralInRange<char>(' ', '~');
    }
    settings.date = std::string(TrimBlanks(settings.date));
    if (!settings.date.empty() && (settings.date.front() == '"' || settings.date.front() == '\'')) {
        settings.date.front() = '-';
    }
    return settings;
}

}  // namespace
}  // namespace kugidama::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kugidama;
    using namespace kugidama::fuzz;

    FuzzedDataProvider input(data, size);
    // The record comes from the end of the input, so a real file at its front stays whole.
    const Settings saved = FuzzedSettings(input);
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const QString path = ScratchFilePath(QStringLiteral("KUGIDAMA.INI"));
    WriteFile(path, bytes);

    const IniText text(bytes);
    Settings loaded;
    LoadOrDefaultSettings(loaded, path.toStdString());
    Settings expected;
    if (text.ReadInteger(kConfigSection, "digital", 0) != 0) {
        LoadSettings(expected, text);
    } else {
        DefaultSettings(expected);
    }
    Require(loaded == expected, "loading the file reads what its text reads");

    try {
        SaveSettings(saved, path.toStdString());
    } catch (const ProgramError&) {
        Require(false, "a save to a writable regular file succeeds");
    }
    const std::string stored = ReadFile(path);
    IniText edited = text;
    SaveSettings(saved, edited);
    Require(stored == edited.Bytes(), "the file holds what the text editor made of it");

    Settings reloaded;
    reloaded.typex = saved.typex;  // written, never read back
    LoadSettings(reloaded, path.toStdString());
    Require(reloaded == saved, "a saved record reads back as it was saved");

    std::vector<IniName> ours;
    for (const SettingsKey& key : kSettingsKeys) {
        ours.push_back({std::string(key.section), std::string(key.key)});
    }
    RequireOtherValuesKept(NamesIn(bytes), text, IniText(stored), ours);
    return 0;
}
