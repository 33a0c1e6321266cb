/*
 * Loads a saver run's settings and big-hit lines and saves its part of the day, leaving the file
 * work to the storage functions. Between calls it holds the history file's stamp and the lines
 * last written there; each save passes both on, and one that wrote the history renews them.
 * TakeHistoryStamp therefore comes before the loads, and SaveDay after them.
 */
#include "core/saver/saver_run_data_files.h"

#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "core/storage/hit_history.h"
#include "core/storage/ini_file.h"
#include "core/storage/run_merge.h"
#include "core/storage/save_journal.h"
#include "core/storage/settings_file.h"

namespace kugidama {

SaverRunDataFiles::SaverRunDataFiles(const ShortDateForm& dateForm)
    : dateForm_(dateForm), historyPath_(HistoryPath()) {}

void SaverRunDataFiles::TakeHistoryStamp() {
    // A save that a killed process left half-way is finished before the day is read, so that the
    // counters and the lines read stand in step. Should the lock not be had, the run goes on: its
    // own close tries again.
    const std::filesystem::path folder = IniPath().parent_path();
    if (InterruptedSaveIn(folder)) {
        try {
            const IniFileLock finish(IniPath());
        } catch (const ProgramError&) {
        }
    }
    // Taken after the finishing above, which may itself change the history file: an earlier stamp
    // could make that change look like another process's save at the close.
    historyStamp_ = StampOf(historyPath_);
}

void SaverRunDataFiles::LoadSettings(Settings& settings) {
    LoadOrDefaultSettings(settings);
}

void SaverRunDataFiles::LoadHistory(HitHistory& history, int allcount) {
    LoadHitHistory(history, historyPath_, allcount);
}

SaverRunSave SaverRunDataFiles::SaveDay(const SaverRunStart& start, const Settings& now,
                                        const HitHistory& history, const CalendarDate& closingDay,
                                        bool writeSettings, bool writeHistory) {
    RunStart runStart;
    runStart.settings = start.settings;
    runStart.day = start.day;
    runStart.historyStamp = historyStamp_;
    runStart.historyLinesRead = start.historyLinesRead;
    // Null until a save has written the history file; the object stays owned here.
    runStart.historyStored = historyStored_.get();
    RunSave save = SaveRunFiles(IniPath(), historyPath_, runStart, now, history, closingDay,
                                dateForm_, writeSettings, writeHistory);
    // Stamp and stored lines change together, so a save that skipped or failed to write the
    // history leaves both as they were.
    if (save.historyWritten) {
        historyStamp_ = save.historyStamp;
        if (!historyStored_) {
            historyStored_ = std::make_unique<HitHistory>();
        }
        *historyStored_ = std::move(save.historyStored);
    }
    return {std::move(save.errors), save.settingsWritten, save.historyWritten};
}

std::string SaverRunDataFiles::HistoryFileName() const {
    return PathText(historyPath_);
}

std::filesystem::path SaverRunDataFiles::SoundFile(SaverSound sound) const {
    return sound == SaverSound::kReach ? ReachSoundPath() : FeverSoundPath();
}

}  // namespace kugidama
