#include "qt/platform/window_manager_messages.h"

#include <QtGlobal>

#if defined(KUGIDAMA_HAVE_XCB) && defined(Q_OS_LINUX)
#include <dlfcn.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#endif

namespace kugidama::platform {

#if defined(KUGIDAMA_HAVE_XCB) && defined(Q_OS_LINUX)
namespace {

std::atomic<bool> holdingBack{false};

using SendEvent = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t,
                                        const char*);

SendEvent LibrarysSendEvent() {
    static const auto send = reinterpret_cast<SendEvent>(::dlsym(RTLD_NEXT, "xcb_send_event"));
    return send;
}

// The atom's number on `connection`; asked once (a program of ours has one X connection).
xcb_atom_t NetWmStateAtom(xcb_connection_t* connection) {
    static std::atomic<xcb_atom_t> atom{XCB_ATOM_NONE};
    if (atom.load() == XCB_ATOM_NONE) {
        const char* name = "_NET_WM_STATE";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        if (reply != nullptr) {
            atom.store(reply->atom);
            std::free(reply);
        }
    }
    return atom.load();
}

bool IsWindowStateMessage(xcb_connection_t* connection, const char* event) {
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if ((message->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
        return false;
    }
    const xcb_atom_t atom = NetWmStateAtom(connection);
    return atom != XCB_ATOM_NONE && message->type == atom;
}

}  // namespace

void HoldBackWindowManagerStateMessages() {
    holdingBack.store(true);
}

}  // namespace kugidama::platform

// Takes the place of libxcb's own for the whole process (the program exports it; see
// app/CMakeLists.txt) and hands every request on to it but the held-back messages.
extern "C" xcb_void_cookie_t xcb_send_event(xcb_connection_t* connection, uint8_t propagate,
                                            xcb_window_t destination, uint32_t eventMask,
                                            const char* event) {
    using namespace kugidama::platform;
    if (holdingBack.load() && event != nullptr && IsWindowStateMessage(connection, event)) {
        return {0};
    }
    const SendEvent send = LibrarysSendEvent();
    if (send == nullptr) {
        return {0};
    }
    return send(connection, propagate, destination, eventMask, event);
}

#else

void HoldBackWindowManagerStateMessages() {}

}  // namespace kugidama::platform

#endif
