// Draws the display straight into the saver's X window with the X server's own drawing: the reel
// strip lives in the server as a pixmap, uploaded once, and each picture is a few fills and
// copies from it. What a tick costs then does not grow with the screen, and the program keeps and
// sends no picture at all: no picture of the whole screen, no repaint through the window's backing
// store, no composition of the reels in our memory.
//
// The display has an X window of its own: a child of the saver's window that covers all of it,
// black by the server's hand, under the saver's child controls, which are X windows of their own
// too. Qt paints only those controls; the server keeps them apart from the display, clips the
// display's drawing under them and fills black what they leave when they go. Nothing has to
// reconcile Qt's painting of a window with ours.
//
// Only on X11 with the common 24-bit true-colour visual (or its 32-bit form); elsewhere the
// window paints through Qt as every other window does.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/display/reel_compositor.h"
#include "core/display/reel_display.h"

namespace kugidama {

class X11DisplayPresenter : public DisplayPresenter {
  public:
    // A presenter with a window of its own inside `window`'s native window, or nullptr when the
    // window is not on X11 or its visual takes other pixels than ours. `exposed` is called when
    // part of the presenter's window has come into view and the X server has filled it black:
    // the display is to be drawn anew.
    static std::unique_ptr<X11DisplayPresenter> Create(QWidget& window,
                                                       std::function<void()> exposed);
    ~X11DisplayPresenter() override;

    // The display's updates, in the layout's coordinates (see DisplayPresenter): the pieces of
    // the display's scene over the strip the server keeps.
    void Present(const ReelDisplay& display, const DisplayUpdate& update) override;
    void FillBlack(const PictureRect& area) override;

    X11DisplayPresenter(const X11DisplayPresenter&) = delete;
    X11DisplayPresenter& operator=(const X11DisplayPresenter&) = delete;

    // Hands the reel strip to the X server, which keeps it for the presenter's life. False when
    // the server could not take it (out of memory); the presenter cannot draw reels then.
    bool UploadReelStrip(const ReelStrip& strip);
    // The presenter's window covers the whole of the saver's window, whose size is `window`;
    // the layout's top-left corner stands at `layoutOffset` in it.
    void Place(QSize window, QPoint layoutOffset);
    // Shows the presenter's window, black with the display on it, or takes it away, leaving
    // the saver's window as Qt paints it.
    void SetShown(bool shown);

  private:
    struct Connection;
    class ExposureWatch;
    explicit X11DisplayPresenter(std::unique_ptr<Connection> connection);

    // Draws `part` of the display (in the display's coordinates) with the display's top-left
    // corner at `target` in the presenter's window: the picture of `scene`, or black where there
    // is no scene; and black on `blacks`.
    void Show(QPoint target, const QRect& part, const ReelScene* scene,
              const std::vector<QRect>& blacks);

    std::unique_ptr<Connection> x_;
    std::unique_ptr<ExposureWatch> exposureWatch_;
};

}  // namespace kugidama
