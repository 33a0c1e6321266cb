// What the sound module, kugidama-sound.so, gives the program: one function that makes a player.
#pragma once

#include "qt/saver/sound_effects.h"

namespace kugidama {

// Returns a new player the caller owns.
using WavePlayerMaker = SoundPlayer* (*)();
inline constexpr char kWavePlayerMakerName[] = "KugidamaMakeWavePlayer";

}  // namespace kugidama
