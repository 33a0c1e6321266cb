#include "qt/setup/settings_form_files.h"

#include <utility>

#include "core/storage/data_files.h"
#include "core/storage/settings_file.h"
#include "qt/saver/sound_module_place.h"

namespace kugidama {

SettingsFormDataFiles::SettingsFormDataFiles(QStringList soundModuleFolders)
    : soundModuleFolders_(std::move(soundModuleFolders)) {}

void SettingsFormDataFiles::Load(Settings& settings) {
    LoadOrDefaultSettings(settings);
}

void SettingsFormDataFiles::Save(const Settings& settings) {
    SaveSettings(settings);
}

bool SettingsFormDataFiles::ReachSoundPresent() const {
    return SoundFilePresent(ReachSoundPath());
}

bool SettingsFormDataFiles::FeverSoundPresent() const {
    return SoundFilePresent(FeverSoundPath());
}

bool SettingsFormDataFiles::SoundPlayerInstalled() const {
    return kugidama::SoundPlayerInstalled(soundModuleFolders_);
}

}  // namespace kugidama
