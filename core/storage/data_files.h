// Where the program's files lie: the settings file, the day's history file and the two sound
// files the user may supply, all in the data directory. Shared by the saver and the settings
// dialog, so both apply the same rule for whether a sound file is there.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kugidama {

inline constexpr char kIniFileName[] = "KUGIDAMA.INI";
inline constexpr char kHistoryFileName[] = "KUGIDAMA.DAT";
inline constexpr char kReachSoundFileName[] = "KUGIDAMA_REACH.WAV";
inline constexpr char kFeverSoundFileName[] = "KUGIDAMA_FEVER.WAV";

// The day's files, which a saver's save writes together under the settings file's lock (see
// core/storage/save_journal.h), in the order they are put in place.
inline constexpr char kDaysFileName[] = "KUGIDAMA_DAYS.CSV";
inline constexpr std::array<const char*, 3> kDayFileNames{kIniFileName, kHistoryFileName,
                                                          kDaysFileName};
// Stands in the data folder only while a save of several day files is being put in place.
inline constexpr char kSaveJournalFileName[] = "KUGIDAMA.SAVING";

std::filesystem::path IniPath();
std::filesystem::path HistoryPath();
// A sound file is taken from the first folder of platform::SoundFileFolders() that holds it; when
// none does, the path names it in the data folder.
std::filesystem::path ReachSoundPath();
std::filesystem::path FeverSoundPath();

// The first of `folders` in which `name` is present (SoundFilePresent); empty when none is.
std::filesystem::path FirstFolderHolding(const std::vector<std::filesystem::path>& folders,
                                         std::string_view name);

// A sound file counts as present when the path names an existing file; a directory of that name
// does not count.
bool SoundFilePresent(const std::filesystem::path& path);

// A path as the viewer reads it in a message (UTF-8, the system's own separators).
std::string PathText(const std::filesystem::path& path);

}  // namespace kugidama
