// With too few file descriptors left, Qt's X11 platform does not fail: it waits forever for an
// answer the X server can never send (it could not take the descriptor that answer needs), and the
// process then ignores the host's signals too. So the room is checked before anything starts.
#pragma once

#include <QString>

namespace kugidama::platform {

// How many descriptors a window of the program may need at the same time: the X connection and
// its shared-memory pictures, the fonts, the sound player, the data files, the signal watch, with
// room to spare.
inline constexpr int kDescriptorsNeeded = 64;

// Makes sure `needed` more descriptors can be opened, raising the soft limit toward the hard one
// when that is what stands in the way. Gives the one-line reason when the room cannot be had, else
// empty.
QString EnsureFileDescriptorRoom(int needed = kDescriptorsNeeded);

}  // namespace kugidama::platform
