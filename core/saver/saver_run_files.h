// What a saver run needs of the day's files: the settings file and the day's big-hit list. The
// program's own files are SaverRunDataFiles (saver_run_data_files.h); the model's tests hold them
// in memory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/records/calendar.h"
#include "core/records/hit_history_record.h"
#include "core/records/settings_record.h"
#include "core/saver/saver_sounds.h"

namespace kugidama {

// What the run knew of the day when it started, for the close to add only this run's part to
// what other runs (another monitor's saver, the settings dialog) saved meanwhile.
struct SaverRunStart {
    // The record right after the start-up's day check; once the run has saved during its course,
    // the record it saved then.
    Settings settings;
    // The day the run counts for.
    CalendarDate day;
    // How many lines the start-up took from the history file; once the run has saved during its
    // course, its lines up to that save.
    int historyLinesRead = 0;
};

// What a save of the run did.
struct SaverRunSave {
    // For the viewer, one per file that could not be written.
    std::vector<std::string> errors;
    bool settingsWritten = false;
    bool historyWritten = false;
};

class SaverRunFiles {
  public:
    virtual ~SaverRunFiles() = default;

    // Notes how the history file stands, before the settings file is read: a save by another
    // process between the two reads then shows at the close.
    virtual void TakeHistoryStamp() = 0;
    // Fills `settings` from the settings file, or with the defaults when there is none. Throws
    // ProgramError with the text for the viewer when the file is there but cannot be read; the
    // record then holds the defaults.
    virtual void LoadSettings(Settings& settings) = 0;
    // Empties `history`, then reads the day's lines when the file is there and the day has counted
    // spins (`allcount` > 0). Throws ProgramError with the text for the viewer when something is
    // there but cannot be read.
    virtual void LoadHistory(HitHistory& history, int allcount) = 0;
    // A save of the run's part of the day on `closingDay`, at its close or during its course: the
    // settings file when `writeSettings`, the history file when `writeHistory`, each even when the
    // other fails. Adds to the files what the run did since `start` (for a run that has saved
    // before, since that save). Remembers what it wrote to the history file, which the next save
    // starts from while nobody else saves.
    virtual SaverRunSave SaveDay(const SaverRunStart& start, const Settings& now,
                                 const HitHistory& history, const CalendarDate& closingDay,
                                 bool writeSettings, bool writeHistory) = 0;
    // The history file's name as the viewer knows it, for a message.
    virtual std::string HistoryFileName() const = 0;
    // Where the WAV file of a sound is looked for.
    virtual std::filesystem::path SoundFile(SaverSound sound) const = 0;
};

}  // namespace kugidama
