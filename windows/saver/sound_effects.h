// The reach sound and the big-hit sound of the saver: each plays from its WAV file through a
// wave-audio device of the system's media control interface (MCI), opened once per run and
// closed with this object; starting one silences the other.
#pragma once

#include <filesystem>

#include "core/records/settings_record.h"
#include "core/saver/saver_run_view.h"

namespace kugidama::win {

class SoundEffects {
  public:
    SoundEffects() = default;
    // Closes the devices that are open; a sound still playing ends here.
    ~SoundEffects();
    SoundEffects(const SoundEffects&) = delete;
    SoundEffects& operator=(const SoundEffects&) = delete;

    // Opens the players of the sounds the settings ask for whose files are there (ReachSoundPath,
    // FeverSoundPath). Throws ProgramError with the media system's words when one cannot be
    // opened: that sound stays silent, and when it is the reach sound the big-hit sound is not
    // set up either. A sound whose options are off or whose file is missing is silent without a
    // word.
    void SetUp(const Settings& settings);
    // The same with the files named.
    void SetUp(const Settings& settings, const std::filesystem::path& reachFile,
               const std::filesystem::path& feverFile);

    // Starts a sound that was set up from its beginning, after stopping the other one; nothing
    // for a sound that was not. Returns at once; the sound plays on by itself. A failure to play
    // goes unnoticed: the saver goes on without that sound.
    void Play(SaverSound sound);

    bool Ready(SaverSound sound) const;

  private:
    struct Player {
        unsigned device = 0;  // the MCI device; 0 while none is open
        bool tried = false;   // opened, or failed to open: never tried again in this run
    };

    static void Open(Player& player, bool& ready, const std::filesystem::path& file);

    Player reach_;
    Player fever_;
    bool reachReady_ = false;
    bool feverReady_ = false;
};

}  // namespace kugidama::win
