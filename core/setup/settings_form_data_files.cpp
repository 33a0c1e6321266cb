/*
 * Carries the settings form's loads and saves to the program's storage functions, and turns the
 * messages a save brings back into one exception.
 */
#include "core/setup/settings_form_data_files.h"

#include <utility>

#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "core/storage/days_merge.h"
#include "core/storage/settings_file.h"

namespace kugidama {

SettingsFormDataFiles::SettingsFormDataFiles(const ShortDateForm& dateForm,
                                             std::function<CalendarDate()> today)
    : dateForm_(dateForm), today_(std::move(today)) {}

void SettingsFormDataFiles::Load(Settings& settings) {
    LoadOrDefaultSettings(settings);
}

void SettingsFormDataFiles::Save(const Settings& settings) {
    // today_ is called at each save, not once at construction, so the day passed on is the one it
    // gives at that moment.
    const std::vector<std::string> messages =
        SaveSettingsKeepingTheDay(settings, IniPath(), today_(), dateForm_);
    if (!messages.empty()) {
        // The settings are saved; the viewer learns what became of the day's record.
        std::string text;
        // The newline goes before a message only when text already holds something: "a" and "b"
        // give "a\nb", with none at the end.
        for (const std::string& message : messages) {
            text += (text.empty() ? "" : "\n") + message;
        }
        throw ProgramError(text);
    }
}

bool SettingsFormDataFiles::ReachSoundPresent() const {
    return SoundFilePresent(ReachSoundPath());
}

bool SettingsFormDataFiles::FeverSoundPresent() const {
    return SoundFilePresent(FeverSoundPath());
}

}  // namespace kugidama
