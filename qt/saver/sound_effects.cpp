/*
 * Keeps one lazily opened player per sound and gates playback on its ready flag: SetUpSounds works
 * the flags out afresh, and a start method does nothing while its own is false.
 */
#include "qt/saver/sound_effects.h"

#include "core/storage/data_files.h"
#include "qt/platform/filesystem_path.h"

namespace kugidama {

SoundEffects::SoundEffects(PlayerFactory makePlayer) : makePlayer_(std::move(makePlayer)) {}

void SoundEffects::SetUp(Slot& slot, bool& ready, const QString& path) {
    // A player is opened once per run; one that failed is not tried again.
    if (slot.state == Slot::State::kNotOpened) {
        slot.player = makePlayer_();
        // Marked failed before Open, so if that throws, the slot stays failed and a later set-up
        // skips it with ready false.
        slot.state = Slot::State::kFailed;
        slot.player->Open(path);
        slot.state = Slot::State::kOpen;
    }
    ready = slot.state == Slot::State::kOpen;
}

void SoundEffects::SetUpSounds(const Settings& settings, const QString& reachPath,
                               const QString& feverPath) {
    // Cleared first because SetUp may throw; a sound since switched off also stays unready, though
    // its open player is kept.
    reachSoundReady_ = false;
    feverSoundReady_ = false;
    if (settings.sound && settings.soundreach &&
        SoundFilePresent(platform::PathFromQString(reachPath))) {
        SetUp(reach_, reachSoundReady_, reachPath);
    }
    if (settings.sound && settings.soundfever &&
        SoundFilePresent(platform::PathFromQString(feverPath))) {
        SetUp(fever_, feverSoundReady_, feverPath);
    }
}

void SoundEffects::StartReachSound() {
    if (!reachSoundReady_) {
        return;
    }
    if (feverSoundReady_) {
        fever_.player->Stop();
    }
    reach_.player->Rewind();
    reach_.player->Play();
}

void SoundEffects::StartFeverSound() {
    if (!feverSoundReady_) {
        return;
    }
    // Without this check the reach player could still be null here.
    if (reachSoundReady_) {
        reach_.player->Stop();
    }
    fever_.player->Rewind();
    fever_.player->Play();
}

}  // namespace kugidama
