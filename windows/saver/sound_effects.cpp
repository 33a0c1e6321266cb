#include "windows/saver/sound_effects.h"

#include <windows.h>

#include <mmsystem.h>

#include <string>

#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "windows/platform/wide_text.h"

namespace kugidama::win {

namespace {

// The media system's own words for an error, as the viewer's error box shows them.
std::string MediaErrorText(MCIERROR error) {
    wchar_t text[MAXERRORLENGTH] = {};
    if (!mciGetErrorStringW(error, text, MAXERRORLENGTH) || text[0] == L'\0') {
        return "MCI error " + std::to_string(error);
    }
    return Utf8FromWide(text);
}

// Through the command structures rather than command strings: the file's name goes to the
// device as it is, whatever characters it holds.
void Stop(unsigned device) {
    MCI_GENERIC_PARMS parameters{};
    mciSendCommandW(device, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
}

void Rewind(unsigned device) {
    MCI_SEEK_PARMS parameters{};
    mciSendCommandW(device, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT,
                    reinterpret_cast<DWORD_PTR>(&parameters));
}

void StartPlaying(unsigned device) {
    // Without MCI_WAIT the command returns at once and the device plays on its own.
    MCI_PLAY_PARMS parameters{};
    mciSendCommandW(device, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&parameters));
}

}  // namespace

SoundEffects::~SoundEffects() {
    for (const Player* player : {&reach_, &fever_}) {
        if (player->device != 0) {
            MCI_GENERIC_PARMS parameters{};
            mciSendCommandW(player->device, MCI_CLOSE, MCI_WAIT,
                            reinterpret_cast<DWORD_PTR>(&parameters));
        }
    }
}

void SoundEffects::Open(Player& player, bool& ready, const std::filesystem::path& file) {
    if (!player.tried) {
        player.tried = true;
        // A name of its own for each device: without one the file's name is the device's name,
        // and a second device on the same file (the same sound for both effects) is refused.
        static unsigned opened = 0;
        const std::wstring alias = L"kugidama_sound_" + std::to_wstring(++opened);
        MCI_OPEN_PARMSW parameters{};
        parameters.lpstrDeviceType = L"waveaudio";
        parameters.lpstrElementName = file.c_str();
        parameters.lpstrAlias = alias.c_str();
        const MCIERROR error = mciSendCommandW(
            0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_WAIT,
            reinterpret_cast<DWORD_PTR>(&parameters));
        if (error != 0) {
            // Which file, and the media system's words on why.
            throw ProgramError(PathText(file.filename()) + " を開けません (" + PathText(file) +
                               ": " + MediaErrorText(error) + ")");
        }
        player.device = parameters.wDeviceID;
    }
    ready = player.device != 0;
}

void SoundEffects::SetUp(const Settings& settings) {
    SetUp(settings, ReachSoundPath(), FeverSoundPath());
}

void SoundEffects::SetUp(const Settings& settings, const std::filesystem::path& reachFile,
                         const std::filesystem::path& feverFile) {
    reachReady_ = false;
    feverReady_ = false;
    if (settings.sound && settings.soundreach && SoundFilePresent(reachFile)) {
        Open(reach_, reachReady_, reachFile);
    }
    if (settings.sound && settings.soundfever && SoundFilePresent(feverFile)) {
        Open(fever_, feverReady_, feverFile);
    }
}

void SoundEffects::Play(SaverSound sound) {
    const bool reach = sound == SaverSound::kReach;
    const bool ready = reach ? reachReady_ : feverReady_;
    if (!ready) {
        return;
    }
    const bool otherReady = reach ? feverReady_ : reachReady_;
    if (otherReady) {
        Stop(reach ? fever_.device : reach_.device);
    }
    const unsigned device = reach ? reach_.device : fever_.device;
    Rewind(device);
    StartPlaying(device);
}

bool SoundEffects::Ready(SaverSound sound) const {
    return sound == SaverSound::kReach ? reachReady_ : feverReady_;
}

}  // namespace kugidama::win
