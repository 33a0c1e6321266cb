/*
 * Keeps one slot per sound: an opened player stays for later set-ups, while ready is worked out
 * anew each time and alone decides whether Play does anything.
 */
#include "core/saver/saver_sounds.h"

#include "core/storage/data_files.h"

namespace kugidama {

void SaverSounds::SetUpSlot(Slot& slot, const std::filesystem::path& file,
                            const SoundPlayerMaker& makePlayer) {
    if (!slot.tried) {
        // Set before Open, which may throw: open then stays false, so later set-ups leave the slot
        // not ready.
        slot.tried = true;
        slot.player = makePlayer();
        slot.player->Open(file);
        slot.open = true;
    }
    slot.ready = slot.open;
}

void SaverSounds::SetUp(const Settings& settings, const std::filesystem::path& reachFile,
                        const std::filesystem::path& feverFile,
                        const SoundPlayerMaker& makePlayer) {
    // Both are cleared first, so a throw from the reach sound cannot leave the big-hit sound ready
    // from an earlier set-up.
    reach_.ready = false;
    fever_.ready = false;
    if (settings.sound && settings.soundreach && SoundFilePresent(reachFile)) {
        SetUpSlot(reach_, reachFile, makePlayer);
    }
    if (settings.sound && settings.soundfever && SoundFilePresent(feverFile)) {
        SetUpSlot(fever_, feverFile, makePlayer);
    }
}

void SaverSounds::Play(SaverSound sound) {
    Slot& own = sound == SaverSound::kReach ? reach_ : fever_;
    Slot& other = sound == SaverSound::kReach ? fever_ : reach_;
    if (!own.ready) {
        return;
    }
    // A slot never set up has a null player; ready means it was opened.
    if (other.ready) {
        other.player->Stop();
    }
    own.player->Rewind();
    own.player->Play();
}

bool SaverSounds::Ready(SaverSound sound) const {
    return (sound == SaverSound::kReach ? reach_ : fever_).ready;
}

}  // namespace kugidama
