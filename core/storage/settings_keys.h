// The one table of the settings file: every field of Settings with its section, key, kind and
// default, in the order the keys are saved (so a file created from nothing lists them in this
// order). Defaulting, reading and writing all walk this table; nothing else names a key.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/records/settings_record.h"

namespace kugidama {

inline constexpr std::string_view kConfigSection = "KUGIDAMA-CONFIG";
inline constexpr std::string_view kEndSection = "KUGIDAMA-END";
inline constexpr std::string_view kFeverSection = "KUGIDAMA-FEVER";

enum class SettingsKeyKind : std::uint8_t {
    kLowByte,  // an integer of which only the low 8 bits are kept when read
    kInteger,  // a signed 32-bit integer
    kBoolean,  // read as an integer, true when not 0; written "1" or "0"
    kText,     // taken as it stands
};

using SettingsField = std::variant<std::uint8_t Settings::*, bool Settings::*,
                                   std::int32_t Settings::*, std::string Settings::*>;

struct SettingsKey {
    std::string_view section;
    std::string_view key;
    SettingsKeyKind kind;
    SettingsField field;
    std::int32_t defaultValue;  // 0/1 for booleans; text keys default to empty
    bool readFromFile;          // false for a key that is written but never read back
};

// clang-format off
inline constexpr std::array<SettingsKey, 20> kSettingsKeys{{
    {kConfigSection, "digital",     SettingsKeyKind::kLowByte, &Settings::digital,     1, true},
    {kConfigSection, "speck",       SettingsKeyKind::kLowByte, &Settings::speck,       1, true},
    {kConfigSection, "color",       SettingsKeyKind::kLowByte, &Settings::color,       1, true},
    {kConfigSection, "dispinf",     SettingsKeyKind::kBoolean, &Settings::dispinf,     0, true},
    {kConfigSection, "sound",       SettingsKeyKind::kBoolean, &Settings::sound,       0, true},
    {kConfigSection, "soundfever",  SettingsKeyKind::kBoolean, &Settings::soundfever,  0, true},
    {kConfigSection, "soundreach",  SettingsKeyKind::kBoolean, &Settings::soundreach,  0, true},
    {kConfigSection, "kakukeep",    SettingsKeyKind::kBoolean, &Settings::kakukeep,    0, true},
    {kConfigSection, "keep",        SettingsKeyKind::kBoolean, &Settings::keep,        0, true},
    {kConfigSection, "typex",       SettingsKeyKind::kBoolean, &Settings::typex,       0, false},
    {kEndSection,    "mousemove",   SettingsKeyKind::kBoolean, &Settings::mousemove,   1, true},
    {kEndSection,    "mouseclick",  SettingsKeyKind::kBoolean, &Settings::mouseclick,  1, true},
    {kEndSection,    "mousedouble", SettingsKeyKind::kBoolean, &Settings::mousedouble, 1, true},
    {kEndSection,    "keydown",     SettingsKeyKind::kBoolean, &Settings::keydown,     1, true},
    {kEndSection,    "checklist",   SettingsKeyKind::kBoolean, &Settings::checklist,   0, true},
    {kFeverSection,  "kakustatus",  SettingsKeyKind::kBoolean, &Settings::kakustatus,  0, true},
    {kFeverSection,  "fevercount",  SettingsKeyKind::kInteger, &Settings::fevercount,  0, true},
    {kFeverSection,  "hamaricount", SettingsKeyKind::kInteger, &Settings::hamaricount, 0, true},
    {kFeverSection,  "allcount",    SettingsKeyKind::kInteger, &Settings::allcount,    0, true},
    {kFeverSection,  "date",        SettingsKeyKind::kText,    &Settings::date,        0, true},
}};
// clang-format on

}  // namespace kugidama
