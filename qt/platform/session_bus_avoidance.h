// A screen saver needs no desktop service, yet Qt reaches the D-Bus session bus from several
// places of its own. See KeepOffSessionBus.
#pragma once

namespace kugidama::platform {

// Keeps Qt's D-Bus users off the session bus for this process. Call it before the application
// object exists, and only for the saver.
void KeepOffSessionBus();

}  // namespace kugidama::platform
