// The day's big-hit list in its file, from one saver run to the next. Lines stay Shift-JIS bytes
// (see hit_line.h); only the front end's list box decodes them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/records/hit_history_record.h"
#include "core/storage/hit_line.h"

namespace kugidama {

// Empties the list, then reads the history file into it when the file is there and the day has
// counted spins already (a new day starts with allcount 0, so an earlier day's file is never read).
// Lines beyond the list's capacity are ignored. Throws ProgramError with the reason when something
// is there but cannot be read: no regular file, unreadable, or far larger than any history.
void LoadHitHistory(HitHistory& history, const std::filesystem::path& path, int allcount);

// Splits the bytes of a history file into lines: a line runs up to its CR, an LF right after the
// CR is skipped, and a 0x1A byte or the end of the data ends the file; a last line without CR LF is
// still a line.
void ParseHitHistory(std::string_view bytes, HitHistory& history);

// Replaces the history file with the lines in use, each followed by CR LF. The file is replaced in
// one step, so a failed write leaves the previous file as it was. Throws ProgramError with the
// reason; something there that is not a regular file (a device, a pipe) is never replaced.
void SaveHitHistory(const HitHistory& history, const std::filesystem::path& path);

// The bytes SaveHitHistory writes, for a caller that writes them itself with other files.
std::string HitHistoryBytes(const HitHistory& history);

// "<path> に書き込めません: <reason>": how a refused write of the file is reported.
std::string HitHistoryWriteError(const std::filesystem::path& path, const std::string& reason);

}  // namespace kugidama
