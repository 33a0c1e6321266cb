// Placeholder until the INI file module lands: defaults only, and saving refuses.
#include "shell/settings_file.h"

#include "shell/program_error.h"

namespace kugidama {

void DefaultSettings(Settings& settings) {
    settings = Settings{};
    settings.digital = 1;
    settings.speck = 1;
    settings.mousemove = true;
    settings.mouseclick = true;
    settings.mousedouble = true;
    settings.keydown = true;
    settings.color = 1;
}

void LoadOrDefaultSettings(Settings& settings, const QString&) {
    DefaultSettings(settings);
}

void SaveSettings(const Settings&, const QString&) {
    throw ProgramError("KUGIDAMA.INI に書き込めません");
}

}  // namespace kugidama
