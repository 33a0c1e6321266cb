/*
 * Joins the saver run's file interface to the storage functions, adding what they need from
 * outside: the paths, the history file's stamp and the session's date form. The history path is
 * fixed at construction and the stamp is kept from TakeHistoryStamp() until SaveAtClose() passes
 * both on.
 */
#include "qt/saver/saver_run_files.h"

#include "core/storage/data_files.h"
#include "core/storage/day_text.h"
#include "core/storage/hit_history.h"
#include "core/storage/hit_line.h"
#include "core/storage/run_merge.h"
#include "core/storage/settings_file.h"
#include "qt/shell/locale_date_form.h"

namespace kugidama {

SaverRunDataFiles::SaverRunDataFiles() : historyPath_(HistoryPath()) {}

// Has to run before SaveAtClose(), which otherwise passes on a stamp that was never taken.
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
    // Puts what the run knew at its start together with the stamp kept here, so that the save gets
    // the starting state beside the present one.
    RunStart runStart;
    runStart.settings = start.settings;
    runStart.day = start.day;
    runStart.historyStamp = historyStamp_;
    runStart.historyLinesRead = start.historyLinesRead;
    return SaveRunAtClose(IniPath(), historyPath_, runStart, now, history, closingDay,
                          LocaleShortDateForm(), writeSettings, writeHistory);
}

std::string SaverRunDataFiles::HistoryFileName() const {
    return PathText(historyPath_);
}

// Uses the same date form as DateText(), so a text made there can be matched to its day here as
// long as the form stays the same.
bool SaverRunDataFiles::DateNamesDay(const std::string& stored, const CalendarDate& day) const {
    return DateTextNamesDay(stored, day, LocaleShortDateForm());
}

std::string SaverRunDataFiles::DateText(const CalendarDate& day) const {
    return ShortDateText(day, LocaleShortDateForm());
}

std::string SaverRunDataFiles::HitLine(const Settings& settings, int sessionSpins, bool kakuhenMode,
                                       int leftSymbol, const TimeOfDay& time) const {
    return BuildHitLine(settings, sessionSpins, kakuhenMode, leftSymbol, time);
}

}  // namespace kugidama
