// The sound module's entry (see wave_player_loader.h).
#include <QtGlobal>

#include "saver/wave_player_module.h"
#include "saver/wave_sound_player.h"

extern "C" Q_DECL_EXPORT kugidama::SoundPlayer* KugidamaMakeWavePlayer() {
    return new kugidama::WaveSoundPlayer();
}
