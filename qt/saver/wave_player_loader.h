// Makes the players of the sound effects. On Linux the player and Qt Multimedia behind it live in
// a module of their own, kugidama-sound.so, loaded by the first run that plays a sound: a run
// without sound, the usual one, then never loads Qt Multimedia and the sound server's libraries,
// which would take a tenth of its start-up. Elsewhere the player is linked into the program.
#pragma once

#include <QStringList>
#include <memory>

#include "core/saver/saver_sounds.h"

namespace kugidama {

// A player of WAV files. Where the module cannot be loaded, a player whose Open reports that
// (ProgramError, naming the file and the reason), so the run goes on without that sound.
std::unique_ptr<SoundPlayer> MakeWavePlayer();

// The same, with the module looked for in `folders` in order, each an absolute path
// (SoundModuleFolders() for the saver's own).
std::unique_ptr<SoundPlayer> MakeWavePlayerFrom(const QStringList& folders);

}  // namespace kugidama
