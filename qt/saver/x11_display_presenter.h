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
#include <functional>
#include <memory>
#include <vector>

#include "core/display/reel_compositor.h"
#include "core/display/reel_display.h"

namespace kugidama {

class X11DisplayPresenter : public DisplayPresenter {
  public:
    // How the layout stands in the window at the moment of a drawing.
    struct Placement {
        // False while the window is not yet black on the screen: the display would stand on
        // whatever the screen showed there, so nothing is drawn (the window puts the display back
        // once it is black).
        bool onBlack = false;
        // Where the layout's top-left corner stands in the window.
        QPoint offset;
        // The child controls that stand over the window: nothing is drawn there.
        QRegion covered;
    };

    // A presenter for `window`'s native window, or nullptr when the window is not on X11 or its
    // visual takes other pixels than ours. `placement` is asked at each drawing of the display.
    static std::unique_ptr<X11DisplayPresenter> Create(QWidget& window,
                                                       std::function<Placement()> placement);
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
    // Draws `part` of the display (in the display's coordinates) in the window, the display's
    // top-left corner at `target`: the picture of `scene`, or black where there is no scene; and
    // black on `blacks` (in the window). Nothing is drawn where `covered` lies (the child controls
    // that stand over the window).
    void Show(QPoint target, const QRect& part, const QRegion& covered, const ReelScene* scene,
              const std::vector<QRect>& blacks = {});
    // Presents into `window`'s native window from now on when Qt has made it anew (new window
    // flags or a new parent do that); the strip stays in the server.
    void FollowWindow(QWidget& window);
    // Fills `area` of the window black, except where `covered` lies.
    void FillBlack(const QRect& area, const QRegion& covered);

  private:
    struct Connection;
    X11DisplayPresenter(std::unique_ptr<Connection> connection,
                        std::function<Placement()> placement);

    std::unique_ptr<Connection> x_;
    std::function<Placement()> placement_;
};

}  // namespace kugidama
