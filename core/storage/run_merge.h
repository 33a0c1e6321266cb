// What one saver run adds to the day's files at its close. Several processes may play the same
// day at once (one saver per monitor, a saver beside the settings dialog), each with the record
// and the list it read at its start. A close therefore never writes back its whole start-time
// picture: under the settings file's lock it adds its own spins, hits and big-hit lines to what
// is on disk now, and writes a setting only where this run changed it, so another writer's newer
// value stands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/records/calendar.h"
#include "core/records/hit_history_record.h"
#include "core/records/settings_record.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/ini_text.h"

namespace kugidama {

// What the run knew of the day's files when it started.
struct RunStart {
    // The record right after the start-up's day check: what this run's own changes are measured
    // against.
    Settings settings;
    // The day the run counts for.
    CalendarDate day;
    // The history file as it stood before the run read the settings file, and how many lines the
    // run took from it at its start-up. Taken that early so that a save by another process between
    // the two reads shows at the close: the day the run counts for is decided from the settings
    // file, and lines saved after that decision must not be taken for lines the run has read.
    FileStamp historyStamp;
    int historyLinesRead = 0;
    // Once the run has saved during its course (see SaveRunFiles), the list it stored then, with
    // `historyStamp` the file's stamp after that save and `historyLinesRead` the run's lines up
    // to it: while nobody else saves, the next save starts from it. Null before the first save.
    const HitHistory* historyStored = nullptr;
};

// How the day the settings file holds stands to the run's day, at the run's close on `closingDay`.
enum class StoredDay {
    // No file (or an empty one): it is made anew from this run's whole record.
    kNone,
    // The run's own day.
    kRunDay,
    // A day after the run's (between its start and its close): a run started after midnight has
    // saved since. The run's day is over; its counters and lines belong to no day on file.
    kLaterDay,
    // An earlier day, or a date that names no day the run knows: the run's day takes its place.
    kOtherDay,
};
StoredDay StoredDayOf(const IniText& text, const RunStart& start, const Settings& now,
                      const CalendarDate& closingDay, const ShortDateForm& dateForm);

// Into `text`, the settings file as it stands now: every setting this run changed, and the day's
// counters. When the stored date names the run's day, the run's spins and hits are added to the
// stored counters; the mode and the spins since the last hit are the run's when it had a big hit.
// When it names an earlier day, the run's day replaces it; when it names a later one, the
// counters are left to that day. An empty text (no file) gets every key.
void MergeRunIntoSettings(IniText& text, const RunStart& start, const Settings& now,
                          const CalendarDate& closingDay, const ShortDateForm& dateForm);

// The list to store: `base` (what the file holds of the day), followed by the lines this run
// added, the ones after its first `start.historyLinesRead`, as far as the list has room.
HitHistory MergeRunIntoHistory(const HitHistory& base, const HitHistory& now,
                               const RunStart& start);

// What a save of the run did.
struct RunSave {
    // For the viewer (UTF-8), one per file that could not be written.
    std::vector<std::string> errors;
    bool settingsWritten = false;
    bool historyWritten = false;
    // When the history was written: the list the file holds now, and the file's stamp.
    HitHistory historyStored;
    FileStamp historyStamp;
};

// A save of the run's part of the day on `closingDay`, under the settings file's lock: the
// settings file when `writeSettings`, the history file when `writeHistory`. Each is written even
// when the other cannot be; both land together (see core/storage/save_journal.h), so a process
// killed during the save leaves the day's counters and lines in step. A run that saves during its
// course starts its next save from what this one wrote: the settings it had then become its start
// record, and the list and stamp here its stored list (RunStart::historyStored).
RunSave SaveRunFiles(const std::filesystem::path& iniPath, const std::filesystem::path& historyPath,
                     const RunStart& start, const Settings& now, const HitHistory& history,
                     const CalendarDate& closingDay, const ShortDateForm& dateForm,
                     bool writeSettings, bool writeHistory);

// SaveRunFiles at the close: the errors for the viewer.
std::vector<std::string> SaveRunAtClose(const std::filesystem::path& iniPath,
                                        const std::filesystem::path& historyPath,
                                        const RunStart& start, const Settings& now,
                                        const HitHistory& history, const CalendarDate& closingDay,
                                        const ShortDateForm& dateForm, bool writeSettings,
                                        bool writeHistory);

}  // namespace kugidama
