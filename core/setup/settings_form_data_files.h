// The settings form's files in the data folder, through the program's storage: the settings file
// and the two sound files. Whether a sound player is there is each system's own question.
#pragma once

#include "core/setup/settings_form.h"

namespace kugidama {

class SettingsFormDataFiles : public SettingsFormFiles {
  public:
    void Load(Settings& settings) override;
    void Save(const Settings& settings) override;
    bool ReachSoundPresent() const override;
    bool FeverSoundPresent() const override;
};

}  // namespace kugidama
