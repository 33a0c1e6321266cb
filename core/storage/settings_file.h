// Loading, defaulting and saving the settings record in KUGIDAMA.INI.
#pragma once

#include <filesystem>

#include "core/records/settings_record.h"
#include "core/storage/data_files.h"
#include "core/storage/ini_text.h"

namespace kugidama {

struct SettingsKey;

// Every field, typex included, to its default; the file is not touched.
void DefaultSettings(Settings& settings);

// Reads the file when its [KUGIDAMA-CONFIG] digital is a non-zero number, else takes the defaults;
// a value that is not a number takes its default. A missing file is no error. Throws ProgramError
// ("KUGIDAMA.INI を読み込めません (<path>: <reason>)") when the file is there but cannot be read;
// the record then holds the defaults, and the caller must not take them for what the file says.
void LoadOrDefaultSettings(Settings& settings, const std::filesystem::path& iniPath = IniPath());

// Whether the text holds a stored record: its [KUGIDAMA-CONFIG] digital is a non-zero number. A
// file without one (made by hand, or by a program that shares the file) holds no settings of ours.
bool HoldsStoredRecord(const IniText& text);

// The record the text holds, read as a start-up reads it: every field from the text when it holds
// a stored record, else the defaults.
void LoadOrDefaultSettings(Settings& settings, const IniText& text);

// Every field but typex from the file or text, each with its default when it cannot be read;
// typex keeps what it held. The file's form throws as LoadOrDefaultSettings does.
void LoadSettings(Settings& settings, const std::filesystem::path& iniPath = IniPath());
void LoadSettings(Settings& settings, const IniText& text);

// Writes all twenty keys, keeping every other line of the file. Throws ProgramError
// ("KUGIDAMA.INI に書き込めません (<path>: <reason>)") when the file cannot be written; the file
// then stays as it was, with either all of the keys written or none.
void SaveSettings(const Settings& settings, const std::filesystem::path& iniPath = IniPath());
void SaveSettings(const Settings& settings, IniText& text);

// One key of the table: whether two records hold the same value for it, and writing its value.
bool SameSetting(const Settings& a, const Settings& b, const SettingsKey& key);
void SaveSetting(const Settings& settings, const SettingsKey& key, IniText& text);

}  // namespace kugidama
