// The saver's two sounds, the reach sound and the big-hit sound: which to open and how one starts.
// Each plays from a WAV file the user may put into the data folder, through a player of its own
// that the front end makes (Qt Multimedia on Linux, the media control interface on Windows);
// starting one silences the other.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "core/records/settings_record.h"

namespace kugidama {

enum class SaverSound { kReach, kFever };

// One sound's player, as a front end has it.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Prepares the file for playing; the player is ready when this returns. Throws ProgramError
    // with a message naming the file (or the media system's words) when it cannot be played.
    virtual void Open(const std::filesystem::path& file) = 0;
    // Silences the player at once.
    virtual void Stop() = 0;
    // Makes the next Play begin at the start of the sound.
    virtual void Rewind() = 0;
    // Starts playing and returns at once; the sound plays on by itself.
    virtual void Play() = 0;
};

using SoundPlayerMaker = std::function<std::unique_ptr<SoundPlayer>()>;

class SaverSounds {
  public:
    // Sets up each sound whose settings are on (sound, and soundreach or soundfever) and whose
    // file is there (a folder of that name is no sound file), the reach sound first. Throws
    // ProgramError when a player cannot be opened: that sound stays silent, and when it is the
    // reach sound the big-hit sound is not set up either. Each player is opened at most once per
    // run; one that failed is not tried again.
    void SetUp(const Settings& settings, const std::filesystem::path& reachFile,
               const std::filesystem::path& feverFile, const SoundPlayerMaker& makePlayer);

    // Starts a sound that was set up from its beginning, after stopping the other one when that
    // one is set up; nothing for a sound that was not.
    void Play(SaverSound sound);

    bool Ready(SaverSound sound) const;

  private:
    struct Slot {
        std::unique_ptr<SoundPlayer> player;
        bool tried = false;
        bool open = false;
        bool ready = false;  // open, and asked for by the last set-up
    };

    static void SetUpSlot(Slot& slot, const std::filesystem::path& file,
                          const SoundPlayerMaker& makePlayer);

    Slot reach_;
    Slot fever_;
};

}  // namespace kugidama
