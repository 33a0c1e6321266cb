#include "windows/saver/mci_sound_player.h"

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

}  // namespace

// Through the command structures rather than command strings: the file's name goes to the device
// as it is, whatever characters it holds.

MciSoundPlayer::~MciSoundPlayer() {
    if (device_ != 0) {
        MCI_GENERIC_PARMS parameters{};
        mciSendCommandW(device_, MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
    }
}

void MciSoundPlayer::Open(const std::filesystem::path& file) {
    // A name of its own for each device: without one the file's name is the device's name, and a
    // second device on the same file (the same sound for both effects) is refused.
    static unsigned opened = 0;
    const std::wstring alias = L"kugidama_sound_" + std::to_wstring(++opened);
    MCI_OPEN_PARMSW parameters{};
    parameters.lpstrDeviceType = L"waveaudio";
    parameters.lpstrElementName = file.c_str();
    parameters.lpstrAlias = alias.c_str();
    const MCIERROR error =
        mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_OPEN_ALIAS | MCI_WAIT,
                        reinterpret_cast<DWORD_PTR>(&parameters));
    if (error != 0) {
        // Which file, and the media system's words on why.
        throw ProgramError(PathText(file.filename()) + " を開けません (" + PathText(file) + ": " +
                           MediaErrorText(error) + ")");
    }
    device_ = parameters.wDeviceID;
}

void MciSoundPlayer::Stop() {
    MCI_GENERIC_PARMS parameters{};
    mciSendCommandW(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&parameters));
}

void MciSoundPlayer::Rewind() {
    MCI_SEEK_PARMS parameters{};
    mciSendCommandW(device_, MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT,
                    reinterpret_cast<DWORD_PTR>(&parameters));
}

void MciSoundPlayer::Play() {
    // Without MCI_WAIT the command returns at once and the device plays on its own.
    MCI_PLAY_PARMS parameters{};
    mciSendCommandW(device_, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&parameters));
}

}  // namespace kugidama::win
