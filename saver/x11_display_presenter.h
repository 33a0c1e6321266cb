// Puts the display straight into the saver's X window from a shared-memory picture the size of
// the display. What a tick costs then does not grow with the screen: no picture of the whole
// screen in memory, no repaint through the window's backing store, one upload of the display's
// rectangle that the X server reads from our memory without a copy through the socket.
//
// Only on X11 with the MIT-SHM extension and the common 24-bit true-colour visual; elsewhere the
// window paints through Qt as every other window does.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <memory>

#include "display/pixel_buffer.h"

namespace kugidama {

class X11DisplayPresenter {
  public:
    // A presenter for pictures of `pictureSize` drawn into `window`'s native window, or nullptr
    // when the window is not on X11, the server cannot share memory with us (a remote display),
    // its visual takes other pixels than ours, or QT_XCB_NO_MITSHM asks Qt to do without shared
    // memory.
    static std::unique_ptr<X11DisplayPresenter> Create(QWidget& window, QSize pictureSize);
    ~X11DisplayPresenter();

    X11DisplayPresenter(const X11DisplayPresenter&) = delete;
    X11DisplayPresenter& operator=(const X11DisplayPresenter&) = delete;

    // The shared picture, black at first: rows of the size given at creation, BytesPerLine() apart.
    // The caller draws into it; the server reads it while it handles Show, which returns at once,
    // so a drawing must wait for the next tick (by then the server has long read the picture
    // before; were it ever that far behind, the next Show still brings the newest).
    Pixel* Pixels();
    std::size_t BytesPerLine() const;
    // Shows `part` of the shared picture (in the picture's coordinates) in the window, the
    // picture's top-left corner at `target`, except where `covered` lies (the child controls that
    // stand over the window).
    void Show(QPoint target, const QRect& part, const QRegion& covered);
    // Presents into `window`'s native window from now on when Qt has made it anew (new window
    // flags or a new parent do that); the shared picture stays as it is.
    void FollowWindow(QWidget& window);
    // Fills `area` of the window black, except where `covered` lies.
    void FillBlack(const QRect& area, const QRegion& covered);

  private:
    struct Connection;
    explicit X11DisplayPresenter(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> x_;
};

}  // namespace kugidama
