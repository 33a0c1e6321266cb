// Where the sound player's module lies, and whether it is there, told without loading it: the
// settings dialog asks this to offer the sounds only when the saver could play them, and must not
// pull Qt Multimedia in to find out. On Linux the module comes in a package of its own
// (kugidama-sound), so it may well be missing; elsewhere the player is linked into the program.
#pragma once

#include <QString>
#include <QStringList>

namespace kugidama {

// The module's file name, e.g. "kugidama-sound.so"; empty where the player is linked in.
QString SoundModuleName();

// The folders the saver looks for the module in, in order: beside the program (the build tree),
// then where the install put it relative to the program, so that an installed tree may move as a
// whole. Empty where the player is linked in.
QStringList SoundModuleFolders();

// Whether the saver has a player to load: the module lies in one of `folders`, or the player is
// linked into the program. Looks at the files only.
bool SoundPlayerInstalled(const QStringList& folders);

}  // namespace kugidama
