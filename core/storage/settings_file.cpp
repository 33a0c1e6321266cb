/*
 * Moves the settings record between memory and the settings text by walking kSettingsKeys. Each
 * row holds a pointer to a Settings member, and std::visit hands it to a generic lambda that picks
 * the conversion from the member's type, so a new row of a type already in the variant needs no
 * code here. The path overloads add only the file access and leave the conversion to the IniText
 * overloads. The choice between stored values and defaults rests on HoldsStoredRecord, not on
 * whether the file exists.
 */
#include "core/storage/settings_file.h"

#include <type_traits>

#include "core/records/program_error.h"
#include "core/storage/ini_file.h"
#include "core/storage/settings_keys.h"

namespace kugidama {

namespace {

void SetDefault(Settings& settings, const SettingsKey& key) {
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            // A text row ignores its defaultValue, since a number cannot stand for a string.
            if constexpr (std::is_same_v<Value, std::string>) {
                (settings.*member).clear();
            } else {
                settings.*member = static_cast<Value>(key.defaultValue);
            }
        },
        key.field);
}

void Read(Settings& settings, const SettingsKey& key, const IniText& text) {
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                settings.*member = text.ReadString(key.section, key.key, "");
            } else if constexpr (std::is_same_v<Value, bool>) {
                settings.*member = text.ReadBool(key.section, key.key, key.defaultValue != 0);
            } else {
                std::int32_t number = text.ReadInteger(key.section, key.key, key.defaultValue);
                // Only the low byte survives: 258 is read as 2, and -1 as 255.
                if (key.kind == SettingsKeyKind::kLowByte) {
                    number &= 0xFF;
                }
                settings.*member = static_cast<Value>(number);
            }
        },
        key.field);
}

void Write(const Settings& settings, const SettingsKey& key, IniText& text) {
    std::visit(
        [&](auto member) {
            using Value = std::remove_cvref_t<decltype(settings.*member)>;
            // Because settings is const here, the expression's type is a reference to const;
            // removing only the reference, as Read does, would leave const std::string and match
            // neither of the first two branches.
            if constexpr (std::is_same_v<Value, std::string>) {
                text.WriteString(key.section, key.key, settings.*member);
            } else if constexpr (std::is_same_v<Value, bool>) {
                text.WriteBool(key.section, key.key, settings.*member);
            } else {
                text.WriteInteger(key.section, key.key,
                                  static_cast<std::int32_t>(settings.*member));
            }
        },
        key.field);
}

}  // namespace

void DefaultSettings(Settings& settings) {
    for (const SettingsKey& key : kSettingsKeys) {
        SetDefault(settings, key);
    }
}

void LoadSettings(Settings& settings, const IniText& text) {
    for (const SettingsKey& key : kSettingsKeys) {
        // Skipping the row leaves the member untouched, so a caller that needs a known value must
        // set it before loading.
        if (key.readFromFile) {
            Read(settings, key, text);
        }
    }
}

void LoadSettings(Settings& settings, const std::filesystem::path& iniPath) {
    LoadSettings(settings, ReadIniFile(iniPath));
}

void LoadOrDefaultSettings(Settings& settings, const std::filesystem::path& iniPath) {
    // The whole file is taken in one read, so a save by another process in between cannot mix
    // two versions of the file into one record.
    IniText text;
    try {
        text = ReadIniFile(iniPath);
    } catch (const ProgramError&) {
        // The record is filled before the rethrow, so a caller that catches the error still has
        // usable values.
        DefaultSettings(settings);
        throw;
    }
    LoadOrDefaultSettings(settings, text);
}

bool HoldsStoredRecord(const IniText& text) {
    // The fallback 0 makes a missing key count the same as a stored 0: no record.
    return text.ReadInteger(kConfigSection, "digital", 0) != 0;
}

void LoadOrDefaultSettings(Settings& settings, const IniText& text) {
    if (HoldsStoredRecord(text)) {
        LoadSettings(settings, text);
    } else {
        DefaultSettings(settings);
    }
}

bool SameSetting(const Settings& a, const Settings& b, const SettingsKey& key) {
    return std::visit([&](auto member) { return a.*member == b.*member; }, key.field);
}

void SaveSetting(const Settings& settings, const SettingsKey& key, IniText& text) {
    Write(settings, key, text);
}

void SaveSettings(const Settings& settings, IniText& text) {
    for (const SettingsKey& key : kSettingsKeys) {
        Write(settings, key, text);
    }
}

void SaveSettings(const Settings& settings, const std::filesystem::path& iniPath) {
    // All keys go into one text within a single update, rather than one file update per key.
    UpdateIniFile(iniPath, [&](IniText& text) { SaveSettings(settings, text); });
}

}  // namespace kugidama
