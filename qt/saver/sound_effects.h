// The reach sound and the big-hit sound. Each plays from a WAV file the user may put into the data
// directory, through its own player; starting one silences the other. The players sit behind a
// small interface so that the order of stop, rewind and play can be checked without a sound card.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/records/settings_record.h"

namespace kugidama {

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Prepares the file for playing; the player is ready when this returns. Throws ProgramError
    // with a message naming the file and the reason when it cannot be played.
    virtual void Open(const QString& path) = 0;
    // Silences the player at once.
    virtual void Stop() = 0;
    // Makes the next Play begin at the start of the sound.
    virtual void Rewind() = 0;
    // Starts playing and returns at once; the sound plays on by itself.
    virtual void Play() = 0;
};

class SoundEffects {
  public:
    using PlayerFactory = std::function<std::unique_ptr<SoundPlayer>()>;

    explicit SoundEffects(PlayerFactory makePlayer);

    // Sets up each sound whose settings are on and whose file is present. Throws ProgramError when
    // a player cannot be opened: that sound stays silent, and when it is the reach sound the
    // big-hit sound is not set up either. Each player is opened at most once per run.
    void SetUpSounds(const Settings& settings, const QString& reachPath, const QString& feverPath);

    // Called by the engine when a reach begins and when a big hit is declared. Each stops the
    // other sound (only when that one is set up), rewinds its own and plays it.
    void StartReachSound();
    void StartFeverSound();

    bool ReachSoundReady() const { return reachSoundReady_; }
    bool FeverSoundReady() const { return feverSoundReady_; }

  private:
    struct Slot {
        std::unique_ptr<SoundPlayer> player;
        enum class State { kNotOpened, kOpen, kFailed } state = State::kNotOpened;
    };

    void SetUp(Slot& slot, bool& ready, const QString& path);

    PlayerFactory makePlayer_;
    Slot reach_;  // the reach sound's player
    Slot fever_;  // the big-hit sound's player
    bool reachSoundReady_ = false;
    bool feverSoundReady_ = false;
};

}  // namespace kugidama
