// The saver on a Wayland compositor that offers the layer shell (every wlroots compositor, KWin,
// Hyprland, niri, COSMIC): a surface of its own in the overlay layer on every output, anchored to
// every edge, over any other client's exclusive zone, with the keyboard to itself. Nothing a
// client maps later comes above it and no other client gets the keys.
//
// The saver window stays the Qt widget that holds the run, but it is never shown on this path:
// the display, the information panel and the list panel reach the compositor from here, on their
// own connection to it.
// - Each output's surface is black: one 1 x 1 buffer scaled to the output by wp_viewporter (or,
//   without it, one output-sized buffer that shared memory keeps black without a write), committed
//   once. It costs nothing after its first frame.
// - On the playing output the display is a subsurface of 480 x 184 pixels: moving it is a new
//   position, committed with its parent; a new picture is drawn only where it changed, into one
//   of two wl_shm buffers the compositor has released, and committed with that damage. A tick that
//   changes nothing commits nothing.
// - The information panel and the list panel are Qt widgets of the saver window, drawn by Qt into
//   a subsurface each, anew only when their picture changed.
// - The viewer's input comes from the seat and goes to the saver window (or to the list panel's
//   control under the pointer or with the keyboard) as the Qt events the window's own handlers
//   take: the exit rules stay the run's.
//
// The display plays on the first output the compositor announces (sway and the other wlroots
// compositors announce them in the order they were set up); the others stay black. An output that
// comes during the run is covered black; one that goes (its wl_output withdrawn, or its surface
// closed by the compositor) is let go, and when it was the playing one the display moves to the
// first output left.
// On an output of scale 2 every picture is drawn with each pixel doubled into a buffer of twice
// the size, so it shows at the output's scale as crisp as on X11 at 2x.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

#include "core/display/reel_display.h"

class QWidget;

namespace kugidama {

class WaylandSaverScreen : public QObject, public DisplayPresenter {
    Q_OBJECT

  public:
    // Connects to the compositor of WAYLAND_DISPLAY and covers every output black in the overlay
    // layer. nullptr when there is no Wayland display, it offers no layer shell, or it has no
    // output: the saver window then covers the screen as an ordinary full-screen window.
    // `window` receives the viewer's input on the playing output and holds the panels; it must
    // outlive the screen. `cover` takes the input over the other outputs' black, as the monitor
    // covers take it on X11. `lost` is called once when the compositor goes away.
    struct CoverInput {
        // A move over output `monitor` (a number of its own for each output), in its own
        // coordinates.
        std::function<void(int monitor, QPoint at)> moved;
        // The left button pressed, released (over the output that took the press), and pressed a
        // second time soon after the first: a double click, in the place of that press.
        std::function<void()> pressed;
        std::function<void()> released;
        std::function<void()> doubleClicked;
    };
    static std::unique_ptr<WaylandSaverScreen> Create(QWidget& window, CoverInput cover,
                                                      std::function<void()> lost);
    ~WaylandSaverScreen() override;

    // The size of the playing output in the compositor's logical pixels: the saver's layout.
    QSize LayoutSize() const;

    // The display, as the run's display tells it (see DisplayPresenter): `update.part` drawn
    // from display.Picture() into the display's subsurface, which stands at `update.origin`; what
    // the display left is the output's black already.
    void Present(const ReelDisplay& display, const DisplayUpdate& update) override;
    // The display no longer stands where `area` lies: it is taken off the screen.
    void FillBlack(const PictureRect& area) override;
    // Shows `widget` (a child of the window) where it stands in the window, drawn by Qt, or takes
    // it off. Drawn anew whenever its picture changed since.
    void ShowWidget(QWidget* widget, bool shown);
    // The pointer's arrow over the saver's surfaces, or none.
    void ShowPointer(bool shown);
    // Takes every surface off the screen until Restore: an error box must be seen.
    void Withdraw();
    void Restore();

  private:
    struct Wayland;
    explicit WaylandSaverScreen(QWidget& window);

    void Dispatch();
    void Flush();

    std::unique_ptr<Wayland> wl_;
};

}  // namespace kugidama
