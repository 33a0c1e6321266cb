// The sound module's entry (see wave_player_loader.h).
#include <QtGlobal>

#include "qt/saver/wave_player_module.h"
#include "qt/saver/wave_sound_player.h"

extern "C" Q_DECL_EXPORT kugidama::SoundPlayer* KugidamaMakeWavePlayer() {
    return new kugidama::WaveSoundPlayer();
}
