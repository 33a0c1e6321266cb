/*
 * Passes the settings form's file calls to the storage functions. Exceptions from Load and Save go
 * through to the form, which turns them into the answer's error text.
 */
#include "core/setup/settings_form_data_files.h"

#include "core/storage/data_files.h"
#include "core/storage/settings_file.h"

namespace kugidama {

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

}  // namespace kugidama
