// The saver run's day files: the settings file and the day's big-hit list in the data folder,
// through the program's storage. The close writes the day in the session's short date form, which
// the front end knows.
#pragma once

#include <filesystem>
#include <memory>

#include "core/records/calendar.h"
#include "core/saver/saver_run_files.h"
#include "core/storage/data_file_reading.h"

namespace kugidama {

class SaverRunDataFiles : public SaverRunFiles {
  public:
    // `dateForm` must outlive the files.
    explicit SaverRunDataFiles(const ShortDateForm& dateForm);

    void TakeHistoryStamp() override;
    void LoadSettings(Settings& settings) override;
    void LoadHistory(HitHistory& history, int allcount) override;
    SaverRunSave SaveDay(const SaverRunStart& start, const Settings& now, const HitHistory& history,
                         const CalendarDate& closingDay, bool writeSettings,
                         bool writeHistory) override;
    std::string HistoryFileName() const override;
    std::filesystem::path SoundFile(SaverSound sound) const override;

  private:
    const ShortDateForm& dateForm_;
    // Fixed when the run starts, as the data directory was then.
    std::filesystem::path historyPath_;
    FileStamp historyStamp_;
    // What this run's last save wrote to the history file; none before its first.
    std::unique_ptr<HitHistory> historyStored_;
};

}  // namespace kugidama
