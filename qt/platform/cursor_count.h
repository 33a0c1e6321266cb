// The mouse pointer's display count, as Windows keeps it for ShowCursor: each hide lowers it by
// one, each show raises it by one, and the pointer is visible while the count is 0 or more. The
// saver hides the pointer once at its start and shows it once at its close, so the two calls must
// pair up the same way here. The count is kept by this layer and the saver window turns a negative
// count into a blank cursor of its own.
#pragma once

namespace kugidama::platform {

// ShowCursor(show): raises (true) or lowers (false) the count and returns the new count.
int ShowCursor(bool show);

// The count as it stands now (0 at the start of the process).
int CursorDisplayCount();

// Whether the pointer should be visible: the count is 0 or more.
bool CursorVisible();

}  // namespace kugidama::platform
