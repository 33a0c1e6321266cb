// Draws the display straight into the saver's X window with the X server's own drawing: the reel
// strip lives in the server as a pixmap, uploaded once, and each picture is a few fills and
// copies from it. What a tick costs then does not grow with the screen, and the program keeps and
// sends no picture at all: no picture of the whole screen, no repaint through the window's backing
// store, no composition of the reels in our memory.
//
// Only on X11 with the common 24-bit true-colour visual (or its 32-bit form); elsewhere the
// window paints through Qt as every other window does.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QWidget>
#include <memory>

#include "core/display/reel_compositor.h"

namespace kugidama {

class X11DisplayPresenter {
  public:
    // A presenter for `window`'s native window, or nullptr when the window is not on X11 or its
    // visual takes other pixels than ours.
    static std::unique_ptr<X11DisplayPresenter> Create(QWidget& window);
    ~X11DisplayPresenter();

    X11DisplayPresenter(const X11DisplayPresenter&) = delete;
    X11DisplayPresenter& operator=(const X11DisplayPresenter&) = delete;

    // Hands the reel strip to the X server, which keeps it for the presenter's life. False when
    // the server could not take it (out of memory); the presenter cannot draw reels then.
    bool UploadReelStrip(const ReelStrip& strip);
    // Draws `part` of the display (in the display's coordinates) in the window, the display's
    // top-left corner at `target`: the picture of `scene`, or black where there is no scene.
    // Nothing is drawn where `covered` lies (the child controls that stand over the window).
    void Show(QPoint target, const QRect& part, const QRegion& covered, const ReelScene* scene);
    // Presents into `window`'s native window from now on when Qt has made it anew (new window
    // flags or a new parent do that); the strip stays in the server.
    void FollowWindow(QWidget& window);
    // Fills `area` of the window black, except where `covered` lies.
    void FillBlack(const QRect& area, const QRegion& covered);

  private:
    struct Connection;
    explicit X11DisplayPresenter(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> x_;
};

}  // namespace kugidama
