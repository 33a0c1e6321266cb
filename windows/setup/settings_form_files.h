// The settings dialog's files on Windows: the settings file and the two sound files in the data
// folder. The sound player is the system's own, so it is always there.
#pragma once

#include "core/setup/settings_form_data_files.h"
#include "windows/platform/local_date_form.h"

namespace kugidama::win {

class SettingsFormWindowsFiles : public SettingsFormDataFiles {
  public:
    SettingsFormWindowsFiles() : SettingsFormDataFiles(dateForm_, [] { return LocalNow().date; }) {}
    bool SoundPlayerInstalled() const override { return true; }

  private:
    // Only referred to by the base until the first save, long after it is made.
    UserShortDateForm dateForm_;
};

}  // namespace kugidama::win
