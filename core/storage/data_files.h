// Where the program's files lie: the settings file, the day's history file and the two sound
// files the user may supply, all in the data directory. Shared by the saver and the settings
// dialog, so both apply the same rule for whether a sound file is there.
#pragma once

#include <QString>

namespace kugidama {

inline constexpr char kIniFileName[] = "KUGIDAMA.INI";
inline constexpr char kHistoryFileName[] = "KUGIDAMA.DAT";
inline constexpr char kReachSoundFileName[] = "KUGIDAMA_REACH.WAV";
inline constexpr char kFeverSoundFileName[] = "KUGIDAMA_FEVER.WAV";

QString IniPath();
QString HistoryPath();
QString ReachSoundPath();
QString FeverSoundPath();

// A sound file counts as present when the path names an existing file; a directory of that name
// does not count.
bool SoundFilePresent(const QString& path);

}  // namespace kugidama
