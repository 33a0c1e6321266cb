// What the sound module, kugidama-sound.so, gives the program: one function that makes a player.
#pragma once

#include "core/saver/saver_sounds.h"

namespace kugidama {

// Returns a new player the caller owns.
using WavePlayerMaker = SoundPlayer* (*)();
inline constexpr char kWavePlayerMakerName[] = "KugidamaMakeWavePlayer";

}  // namespace kugidama
