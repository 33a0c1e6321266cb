// The saver run's day files on Linux: the settings file and the day's big-hit list in the data
// directory, through the program's own storage functions, with dates in the session's short date
// form.
#pragma once

#include <filesystem>

#include "core/saver/saver_run_files.h"
#include "core/storage/data_file_reading.h"

namespace kugidama {

class SaverRunDataFiles : public SaverRunFiles {
  public:
    SaverRunDataFiles();

    void TakeHistoryStamp() override;
    void LoadSettings(Settings& settings) override;
    void LoadHistory(HitHistory& history, int allcount) override;
    std::vector<std::string> SaveAtClose(const SaverRunStart& start, const Settings& now,
                                         const HitHistory& history, const CalendarDate& closingDay,
                                         bool writeSettings, bool writeHistory) override;
    std::string HistoryFileName() const override;
    bool DateNamesDay(const std::string& stored, const CalendarDate& day) const override;
    std::string DateText(const CalendarDate& day) const override;
    std::string HitLine(const Settings& settings, int sessionSpins, bool kakuhenMode,
                        int leftSymbol, const TimeOfDay& time) const override;

  private:
    // Fixed when the run starts, as the data directory was then.
    std::filesystem::path historyPath_;
    FileStamp historyStamp_;
};

}  // namespace kugidama
