// One of the saver's sounds on Windows: its WAV file played through a wave-audio device of the
// system's media control interface (MCI), opened once and closed with this object. Which sounds
// are opened and how one starts are the core's (SaverSounds).
#pragma once

#include <filesystem>

#include "core/saver/saver_sounds.h"

namespace kugidama::win {

class MciSoundPlayer final : public SoundPlayer {
  public:
    MciSoundPlayer() = default;
    // Closes the device when one is open; a sound still playing ends here.
    ~MciSoundPlayer() override;
    MciSoundPlayer(const MciSoundPlayer&) = delete;
    MciSoundPlayer& operator=(const MciSoundPlayer&) = delete;

    // Throws ProgramError with the media system's words when the file cannot be opened.
    void Open(const std::filesystem::path& file) override;
    // Each returns at once; a failure goes unnoticed, the saver goes on without that sound.
    void Stop() override;
    void Rewind() override;
    void Play() override;

  private:
    unsigned device_ = 0;  // the MCI device; 0 while none is open
};

}  // namespace kugidama::win
