// The settings dialog's files on Windows: the settings file and the two sound files in the data
// folder. The sound player is the system's own, so it is always there.
#pragma once

#include "core/setup/settings_form_data_files.h"

namespace kugidama::win {

class SettingsFormWindowsFiles : public SettingsFormDataFiles {
  public:
    bool SoundPlayerInstalled() const override { return true; }
};

}  // namespace kugidama::win
