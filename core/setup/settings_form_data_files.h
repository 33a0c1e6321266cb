// The settings form's files in the data folder, through the program's storage: the settings file
// and the two sound files. Whether a sound player is there is each system's own question.
#pragma once

#include <functional>

#include "core/records/calendar.h"
#include "core/setup/settings_form.h"

namespace kugidama {

class SettingsFormDataFiles : public SettingsFormFiles {
  public:
    // The save clears the day's counters; the days file keeps what they held for the day the
    // settings file names, which is looked for from `today` back, in `dateForm` (it must outlive
    // the files).
    SettingsFormDataFiles(const ShortDateForm& dateForm, std::function<CalendarDate()> today);

    void Load(Settings& settings) override;
    void Save(const Settings& settings) override;
    bool ReachSoundPresent() const override;
    bool FeverSoundPresent() const override;

  private:
    const ShortDateForm& dateForm_;
    std::function<CalendarDate()> today_;
};

}  // namespace kugidama
