// The settings dialog's files on Windows: the settings file and the two sound files in the data
// folder. The sound player is the system's own, so it is always there.
#pragma once

#include "core/setup/settings_form.h"

namespace kugidama::win {

class SettingsFormDataFiles : public SettingsFormFiles {
  public:
    void Load(Settings& settings) override;
    void Save(const Settings& settings) override;
    bool ReachSoundPresent() const override;
    bool FeverSoundPresent() const override;
    bool SoundPlayerInstalled() const override { return true; }
};

}  // namespace kugidama::win
