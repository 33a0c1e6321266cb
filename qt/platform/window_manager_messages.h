// Inside a screen-saver host's window the saver's window is a plain child: no window manager
// handles it, and the host watches the screen's root window for messages it did not expect
// (xsecurelock logs each "_NET_WM_STATE" it sees). Qt's X11 platform sends two such messages to the
// root window for every window it makes (whether to keep it above or below others), whatever the
// window's flags, its parent or its type: no Qt call avoids them. So in host mode the process keeps
// them back itself, at the one place every request of Qt's goes through, xcb_send_event.
#pragma once

namespace kugidama::platform {

// From now on the process sends no _NET_WM_STATE message to any window manager. For the host mode
// only, before the saver's window is made; full screen the window manager is asked to keep the
// window on top and full screen, and those messages must go.
void HoldBackWindowManagerStateMessages();

}  // namespace kugidama::platform
