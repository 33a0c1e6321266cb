#include "qt/platform/server_filled_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <vector>

#ifdef KUGIDAMA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace kugidama::platform {

#ifdef KUGIDAMA_HAVE_XCB
namespace {

// Takes a window's exposures before Qt's repaint does. Qt still learns that the window is on the
// screen, from an exposure without a region: it marks the widget mapped, so that later repaints
// of a part (a child control) reach the screen, and repaints nothing itself.
class ExposureFilter : public QObject {
  public:
    ExposureFilter(QWindow& window, QWidget& widget, ExposureHandler exposed)
        : QObject(&window), window_(&window), widget_(&widget), exposed_(std::move(exposed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || watched != window_ || forwarding_ ||
            !window_->isExposed() || widget_.isNull()) {
            return false;
        }
        forwarding_ = true;
        QExposeEvent bare{QRegion()};
        QCoreApplication::sendEvent(window_, &bare);
        forwarding_ = false;
        // Qt sizes its picture of the window at the first paint and, finding it unsized, paints
        // and shows all of it. Asked now, while updates are still held off, it only sizes it.
        QEvent sizeOnly(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(widget_, &sizeOnly);
        // Held off since the window was shown: Qt would have painted it whole on this exposure.
        // Set directly, not through setUpdatesEnabled(true), which would ask for that very paint.
        widget_->setAttribute(Qt::WA_UpdatesDisabled, false);
        if (!exposed_()) {
            widget_->update();
        }
        // Whatever Qt still holds to paint (marked while the window was out of view) goes to the
        // screen now, as Qt's own handling of an exposure would have done; mostly nothing.
        QCoreApplication::postEvent(widget_, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
        return true;
    }

  private:
    QPointer<QWindow> window_;
    QPointer<QWidget> widget_;
    ExposureHandler exposed_;
    bool forwarding_ = false;
};

}  // namespace

bool FillExposedBlackByServer(QWidget& window, ExposureHandler exposed) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    QWindow* handle = window.windowHandle();
    if (x11 == nullptr || x11->connection() == nullptr || handle == nullptr ||
        window.internalWinId() == 0) {
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    // Qt makes its windows without a background, so that the server leaves what comes into view
    // as it was until Qt's picture arrives.
    const std::uint32_t black =
        xcb_setup_roots_iterator(xcb_get_setup(connection)).data->black_pixel;
    xcb_change_window_attributes(connection, static_cast<xcb_window_t>(window.internalWinId()),
                                 XCB_CW_BACK_PIXEL, &black);
    xcb_flush(connection);
    // One filter per native window: a second call replaces the first.
    std::vector<ExposureFilter*> old;
    for (QObject* child : handle->children()) {
        if (auto* filter = dynamic_cast<ExposureFilter*>(child)) {
            old.push_back(filter);
        }
    }
    for (ExposureFilter* filter : old) {
        delete filter;  // which also takes it off the window's filters
    }
    // Showing a window marks all of it for a paint, and that paint would go to the screen whole.
    // With updates held off until the first exposure, nothing is marked.
    if (!window.testAttribute(Qt::WA_Mapped)) {
        window.setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    handle->installEventFilter(new ExposureFilter(*handle, window, std::move(exposed)));
    return true;
}

#else

bool FillExposedBlackByServer(QWidget&, ExposureHandler) {
    return false;
}

#endif

}  // namespace kugidama::platform
