/*
 * Asks the X server about one window, then follows it through Qt's native events. The constructor
 * selects the window's structure events, reads its size and place, and installs the object as a
 * filter; nativeEventFilter then turns matching events into the two callbacks. If selecting the
 * events or reading the size fails, Exists() stays false and neither callback runs.
 */
#include "qt/platform/foreign_window.h"

#include <QCoreApplication>
#include <QGuiApplication>

#if defined(KUGIDAMA_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace kugidama::platform {

#ifdef KUGIDAMA_HAVE_XCB
namespace {

xcb_connection_t* XConnection() {
    // Null without an application object or when Qt runs on a platform other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}  // namespace
#endif

ForeignWindowWatch::ForeignWindowWatch(WId id, std::function<void(QSize)> resized,
                                       std::function<void()> destroyed, QObject* parent)
    : QObject(parent), id_(id), resized_(std::move(resized)), destroyed_(std::move(destroyed)) {
#if defined(KUGIDAMA_HAVE_XCB)
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr) {
        return;
    }
    const auto window = static_cast<xcb_window_t>(id);
    // Asked for first, so that the window's end is reported even when it comes right after the
    // size is taken. The request fails for a window that does not exist.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // The checked form waits for the server's answer, so a bad window id shows up here and not
    // later in the event loop.
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &mask));
    if (error != nullptr) {
        std::free(error);
        return;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        return;
    }
    exists_ = true;
    size_ = QSize(geometry->width, geometry->height);
    // Turns the window's own corner (0, 0) into root coordinates; if this fails, the position
    // keeps its default and the watch goes on.
    xcb_translate_coordinates_reply_t* onRoot = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr);
    if (onRoot != nullptr) {
        screenPosition_ = QPoint(onRoot->dst_x, onRoot->dst_y);
        std::free(onRoot);
    }
    std::free(geometry);
    QCoreApplication::instance()->installNativeEventFilter(this);
#else
    Q_UNUSED(id_);
#endif
}

ForeignWindowWatch::~ForeignWindowWatch() {
    // The application object may already be gone when the watch is destroyed.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool ForeignWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef KUGIDAMA_HAVE_XCB
    // Once the window is gone nothing more is reported, so destroyed_ runs at most once.
    if (gone_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto window = static_cast<xcb_window_t>(id_);
    // The top bit marks events another client sent; masking it off lets those match too.
    switch (event->response_type & 0x7f) {
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (destroy->window == window) {
                gone_ = true;
                if (destroyed_) {
                    destroyed_();
                }
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            const QSize size(configure->width, configure->height);
            // A mere move also brings a configure event; comparing sizes keeps it from calling
            // resized_.
            if (configure->window == window && size != size_) {
                size_ = size;
                if (resized_) {
                    resized_(size);
                }
            }
            break;
        }
        default:
            break;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

}  // namespace kugidama::platform
