// Plays a WAV file through the saver's sound effects, for scripts/check-windows.sh, which listens
// on the test sound server for what comes out.
// Usage: sound_effects_check.exe WAV-FILE SECONDS
//   opens the file as the reach sound and as the big-hit sound, plays the big-hit sound and at
//   once the reach sound (which silences the big-hit one), then stays SECONDS seconds so that the
//   sound can be heard. Exit status 0 when the sounds were set up, 1 with the reason otherwise.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "core/records/settings_record.h"
#include "core/saver/saver_sounds.h"
#include "windows/platform/wide_text.h"
#include "windows/saver/mci_sound_player.h"

int wmain(int argumentCount, wchar_t** arguments) {
    if (argumentCount != 3) {
        std::fputs("usage: sound_effects_check.exe WAV-FILE SECONDS\n", stderr);
        return 2;
    }
    try {
        kugidama::Settings settings;
        settings.sound = true;
        settings.soundreach = true;
        settings.soundfever = true;
        kugidama::SaverSounds sounds;
        sounds.SetUp(settings, arguments[1], arguments[1],
                     [] { return std::make_unique<kugidama::win::MciSoundPlayer>(); });
        if (!sounds.Ready(kugidama::SaverSound::kReach) ||
            !sounds.Ready(kugidama::SaverSound::kFever)) {
            std::fputs("the sounds were not set up: is the file there?\n", stderr);
            return 1;
        }
        sounds.Play(kugidama::SaverSound::kFever);
        sounds.Play(kugidama::SaverSound::kReach);
        std::puts("playing");
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(std::stoi(arguments[2])) * 1000);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
    return 0;
}
