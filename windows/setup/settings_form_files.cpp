#include "windows/setup/settings_form_files.h"

#include <variant>

#include "core/records/program_error.h"
#include "core/storage/settings_keys.h"

namespace kugidama::win {

// The settings file is read and written by the core's storage, which this build does not hold
// yet: the dialog opens on the defaults, and a save says that it cannot be done rather than
// pretending it was.
void SettingsFormDataFiles::Load(Settings& settings) {
    for (const SettingsKey& key : kSettingsKeys) {
        std::visit(
            [&](auto field) {
                using Value = std::remove_reference_t<decltype(settings.*field)>;
                if constexpr (std::is_same_v<Value, std::string>) {
                    (settings.*field).clear();
                } else {
                    settings.*field = static_cast<Value>(key.defaultValue);
                }
            },
            key.field);
    }
}

void SettingsFormDataFiles::Save(const Settings&) {
    throw ProgramError("KUGIDAMA.INI に書き込めません (この版は設定をまだ保存できません)");
}

bool SettingsFormDataFiles::ReachSoundPresent() const {
    return false;
}

bool SettingsFormDataFiles::FeverSoundPresent() const {
    return false;
}

}  // namespace kugidama::win
