// The program's own xcb_send_event (qt/platform/window_manager_messages.cpp) on a real X server:
// it stands in for libxcb's for every event anybody in the process sends, so everything but the
// held-back window-manager state messages must reach the server unchanged and in order.
//
// Each event goes to a window of the test's own with no event mask, which the server then
// delivers to the window's maker, this test: what arrives is what was sent.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QProcess>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "qt/platform/window_manager_messages.h"
#include "tests/qt/saver/virtual_x_server.h"

namespace kugidama::platform {
namespace {

class Connection {
  public:
    explicit Connection(const QString& display)
        : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
    ~Connection() { xcb_disconnect(connection_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Up() const { return xcb_connection_has_error(connection_) == 0; }
    xcb_connection_t* get() const { return connection_; }

    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_window_t MakeWindow() const {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        return window;
    }

  private:
    xcb_connection_t* connection_;
};

// One event as it is sent: a client message of `type` with `value` in its first word, or (with
// `type` 0) a synthetic ConfigureNotify with `value` as its width, as Qt sends for other reasons.
struct Sent {
    xcb_atom_t type;
    std::uint32_t value;
};

// Sends each event through xcb_send_event, then an end mark, and gives back what arrived, in the
// form it was sent.
std::vector<std::string> SendAndReceive(const Connection& x, xcb_window_t window,
                                        const std::vector<Sent>& events, xcb_atom_t endMark) {
    std::vector<Sent> all = events;
    all.push_back({endMark, 0});
    for (const Sent& sent : all) {
        // Padded to the 32 bytes the server reads, whatever the event.
        char bytes[32] = {};
        if (sent.type != 0) {
            auto* message = reinterpret_cast<xcb_client_message_event_t*>(bytes);
            message->response_type = XCB_CLIENT_MESSAGE;
            message->format = 32;
            message->window = window;
            message->type = sent.type;
            message->data.data32[0] = sent.value;
        } else {
            auto* notify = reinterpret_cast<xcb_configure_notify_event_t*>(bytes);
            notify->response_type = XCB_CONFIGURE_NOTIFY;
            notify->event = window;
            notify->window = window;
            notify->width = static_cast<uint16_t>(sent.value);
        }
        const xcb_void_cookie_t cookie = xcb_send_event(x.get(), 0, window, 0, bytes);
        EXPECT_TRUE(cookie.sequence != 0 || sent.type == x.Atom("_NET_WM_STATE"))
            << "a request handed on has a sequence number";
    }
    xcb_flush(x.get());
    std::vector<std::string> received;
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(x.get());
        if (event == nullptr) {
            ADD_FAILURE() << "the connection broke";
            return received;
        }
        const int kind = event->response_type & 0x7f;
        std::string seen;
        bool end = false;
        if (kind == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            end = message->type == endMark;
            seen = "message " + std::to_string(message->type) + " " +
                   std::to_string(message->data.data32[0]);
        } else if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            seen = "configure " + std::to_string(notify->width);
        }
        std::free(event);
        if (end) {
            return received;
        }
        if (!seen.empty()) {
            received.push_back(seen);
        }
    }
}

std::string Message(xcb_atom_t type, std::uint32_t value) {
    return "message " + std::to_string(type) + " " + std::to_string(value);
}

TEST(WindowManagerMessages, OnlyTheStateMessagesAreHeldBackAndOnlyOnceAsked) {
    QProcess server;
    const std::optional<QString> display =
        testing::StartVirtualXServer(server, {"-screen", "0", "320x240x24"});
    ASSERT_TRUE(display) << "Xvfb did not come up";
    {
        Connection x(*display);
        ASSERT_TRUE(x.Up());
        const xcb_window_t window = x.MakeWindow();
        const xcb_atom_t state = x.Atom("_NET_WM_STATE");
        const xcb_atom_t other = x.Atom("_NET_ACTIVE_WINDOW");
        const xcb_atom_t end = x.Atom("KUGIDAMA_TEST_END");
        ASSERT_NE(state, static_cast<xcb_atom_t>(XCB_ATOM_NONE));

        // Before the host mode asks for it, nothing is held back.
        EXPECT_EQ(SendAndReceive(x, window, {{state, 1}, {other, 2}, {0, 3}}, end),
                  (std::vector<std::string>{Message(state, 1), Message(other, 2), "configure 3"}));

        HoldBackWindowManagerStateMessages();
        EXPECT_EQ(
            SendAndReceive(x, window,
                           {{other, 4}, {state, 5}, {0, 6}, {state, 7}, {other, 8}, {0, 9}}, end),
            (std::vector<std::string>{Message(other, 4), "configure 6", Message(other, 8),
                                      "configure 9"}));
    }
    server.kill();
    server.waitForFinished(5000);
}

}  // namespace
}  // namespace kugidama::platform
