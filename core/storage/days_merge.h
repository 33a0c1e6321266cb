// Keeping the day's row of the days file (core/storage/days_file.h) in step with the settings
// file's counters. Every save of the counters brings the row up to date under the settings file's
// lock: a saver's close adds its part as it does to the counters, so several savers add up as
// they do there; the settings dialog's save, which clears the counters, first makes sure the row
// holds what they counted, so the row outlives that reset. Only the row of the day being saved
// changes; the rows of earlier days are never written again.
//
// The row never counts less than the settings file for its day: a save cut off between the
// settings file and the days file (a killed process, a full disk) leaves the row behind, and the
// next save brings it back up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/records/calendar.h"
#include "core/records/hit_history_record.h"
#include "core/records/settings_record.h"
#include "core/storage/days_file.h"
#include "core/storage/hit_line.h"

namespace kugidama {

// What a save knows of the day it saves.
struct DaySave {
    CalendarDate day;
    // The record the save measured its changes against (for the dialog's save: the stored one),
    // the record it saved, and the settings file's counters for the day once it has been written.
    Settings before;
    Settings now;
    Settings stored;
    // The big hits this save adds to the day, oldest first.
    std::vector<HitLineFacts> newHits;
    // The day's whole big-hit list as its file holds it after the save, when the save knows it.
    std::optional<std::vector<HitLineFacts>> dayHits;
};

// The facts of the lines `from` onwards that read as the program's own.
std::vector<HitLineFacts> HitFactsOf(const HitHistory& history, int from = 0);

// Brings the day's row of `rows` up to date, adding a row for a day after the last one (the
// oldest give way beyond kDaysFileRows). Returns false, and leaves `rows` alone, when a later
// day is on file already: the save's day is over.
bool MergeSaveIntoDays(DayRows& rows, const DaySave& save);

// What a save writes of the days file: its new bytes, to be written with the other day files
// (core/storage/save_journal.h), and what the viewer must be told (UTF-8).
struct DaysFileUpdate {
    std::filesystem::path path;
    std::optional<std::string> bytes;  // nothing: the file is left as it is
    std::vector<std::string> messages;
};

// Under the settings file's lock: reads the days file at `path` and merges the save into it. A
// file that is not a days file is moved aside (to a free name beside it,
// "KUGIDAMA_DAYS-damaged.CSV" first) and the days start again in a new one, with a message; a
// file that cannot be read is left as it is, with a message.
DaysFileUpdate PrepareDaysFile(const std::filesystem::path& path, const DaySave& save);

// "<path> に書き込めません: <reason>".
std::string DaysWriteError(const std::filesystem::path& path, const std::string& reason);

// The settings dialog's save of `settings` (whose counters it has cleared): under the settings
// file's lock, the day's row takes in what the settings file and the history file hold of the day
// the file names (looked for from `today` back), and lands together with the settings. Throws
// ProgramError as SaveSettings does when the settings file cannot be written; returns what the
// viewer must be told of the days file (the settings are written all the same).
std::vector<std::string> SaveSettingsKeepingTheDay(const Settings& settings,
                                                   const std::filesystem::path& iniPath,
                                                   const CalendarDate& today,
                                                   const ShortDateForm& dateForm);

// The day a stored date text names, looked for from `today` back over the days a row can be
// kept for; nothing when it names none of them.
std::optional<CalendarDate> DayNamedBy(const std::string& dateText, const CalendarDate& today,
                                       const ShortDateForm& dateForm);

}  // namespace kugidama
