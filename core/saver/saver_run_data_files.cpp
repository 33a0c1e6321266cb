#include "core/saver/saver_run_data_files.h"

#include "core/storage/data_files.h"
#include "core/storage/hit_history.h"
#include "core/storage/run_merge.h"
#include "core/storage/settings_file.h"

namespace kugidama {

SaverRunDataFiles::SaverRunDataFiles(const ShortDateForm& dateForm)
    : dateForm_(dateForm), historyPath_(HistoryPath()) {}

void SaverRunDataFiles::TakeHistoryStamp() {
    historyStamp_ = StampOf(historyPath_);
}

void SaverRunDataFiles::LoadSettings(Settings& settings) {
    LoadOrDefaultSettings(settings);
}

void SaverRunDataFiles::LoadHistory(HitHistory& history, int allcount) {
    LoadHitHistory(history, historyPath_, allcount);
}

std::vector<std::string> SaverRunDataFiles::SaveAtClose(const SaverRunStart& start,
                                                        const Settings& now,
                                                        const HitHistory& history,
                                                        const CalendarDate& closingDay,
                                                        bool writeSettings, bool writeHistory) {
    RunStart runStart;
    runStart.settings = start.settings;
    runStart.day = start.day;
    runStart.historyStamp = historyStamp_;
    runStart.historyLinesRead = start.historyLinesRead;
    return SaveRunAtClose(IniPath(), historyPath_, runStart, now, history, closingDay, dateForm_,
                          writeSettings, writeHistory);
}

std::string SaverRunDataFiles::HistoryFileName() const {
    return PathText(historyPath_);
}

std::filesystem::path SaverRunDataFiles::SoundFile(SaverSound sound) const {
    return sound == SaverSound::kReach ? ReachSoundPath() : FeverSoundPath();
}

}  // namespace kugidama
