// The settings form's files on Linux: the settings file, the two sound files in the data
// directory, and the saver's sound module, through the program's own storage functions.
#pragma once

#include <QStringList>

#include "core/setup/settings_form.h"

namespace kugidama {

class SettingsFormDataFiles : public SettingsFormFiles {
  public:
    // The sound player counts as installed when its module lies in one of `soundModuleFolders`.
    explicit SettingsFormDataFiles(QStringList soundModuleFolders);

    void Load(Settings& settings) override;
    void Save(const Settings& settings) override;
    bool ReachSoundPresent() const override;
    bool FeverSoundPresent() const override;
    bool SoundPlayerInstalled() const override;

  private:
    QStringList soundModuleFolders_;
};

}  // namespace kugidama
