// Every thread Qt and the libraries below it start (the X event reader, the D-Bus manager, the
// sound client) gets the system's default stack, 8 MB of address space each, though none of them
// goes deep. Where the address space is limited (ulimit -v) one of them then cannot start, and Qt
// waits forever for a thread that never ran. Smaller default stacks leave room for them.
#pragma once

namespace kugidama::platform {

// How much stack a thread started without its own size gets from here on.
inline constexpr long kDefaultThreadStackBytes = 1024L * 1024L;

// Call it before the application object exists, before any thread but the signal watch starts.
void KeepThreadStacksSmall();

}  // namespace kugidama::platform
