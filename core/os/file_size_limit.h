// A file size limit (`ulimit -f`) ends a process that writes past it with SIGXFSZ, whose default
// action kills it on the spot: a saver closing under such a limit would die between the settings
// file and the history file, and the viewer would never learn why. With the signal ignored the
// write fails with EFBIG instead, the file is left as it was and the error is reported like any
// other failed write.
#pragma once

namespace kugidama::platform {

// Process-wide; call once at the start of main(), before any file is written. A no-op where the
// system has no such signal.
void LetFileSizeLimitFailWrites();

}  // namespace kugidama::platform
