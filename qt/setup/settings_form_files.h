// The settings form's files on Linux: the settings file and the two sound files in the data
// directory, through the program's storage, and the saver's sound module.
#pragma once

#include <QStringList>

#include "core/setup/settings_form_data_files.h"
#include "qt/shell/locale_date_form.h"

namespace kugidama {

class SettingsFormLinuxFiles : public SettingsFormDataFiles {
  public:
    // The sound player counts as installed when its module lies in one of `soundModuleFolders`.
    explicit SettingsFormLinuxFiles(QStringList soundModuleFolders);

    bool SoundPlayerInstalled() const override;

  private:
    QStringList soundModuleFolders_;
    // Only referred to by the base until the first save, long after it is made.
    LocaleShortDateForm dateForm_;
};

}  // namespace kugidama
