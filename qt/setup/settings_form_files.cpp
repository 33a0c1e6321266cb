/*
 * Supplies the shared data-file code with a date form and today's date, and looks for the sound
 * module in the folders given at construction.
 */
#include "qt/setup/settings_form_files.h"

#include <utility>

#include "qt/saver/sound_module_place.h"

namespace kugidama {

SettingsFormLinuxFiles::SettingsFormLinuxFiles(QStringList soundModuleFolders)
    : SettingsFormDataFiles(dateForm_, [] { return CalendarDateOf(QDate::currentDate()); }),
      soundModuleFolders_(std::move(soundModuleFolders)) {}

bool SettingsFormLinuxFiles::SoundPlayerInstalled() const {
    return kugidama::SoundPlayerInstalled(soundModuleFolders_);
}

}  // namespace kugidama
