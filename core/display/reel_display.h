// The saver's display as one object, for every front end: the theme's reel strip, the picture
// composed from it, the scene that picture shows, the columns that changed since the screen last
// got them, and where on the layout the screen shows the display. The run hands it a scene and a
// place once a tick; it works out what the screen lacks and tells a presenter, one per window
// system, to draw just that.
//
// A presenter draws in one of two ways, and gets the same calls for both:
//  - from pieces: a display server that keeps the strip itself (X11: a pixmap, uploaded once)
//    draws each update as a few fills and copies, PiecesOf(*display.Scene()) cut to the part. It
//    never asks for the picture, so nothing is composed in our memory.
//  - from the picture: display.Picture() gives the composed pixels (kDisplayWidth x kDisplayHeight,
//    0xFFRRGGBB, which is XRGB8888 in memory, rows top to bottom with no padding), composed on the
//    first ask after a change. The presenter copies the update's part into its surface at the
//    update's origin and fills what the update says the display left black: GDI through
//    SetDIBitsToDevice, Wayland into a wl_shm buffer whose damage is the same rectangles
//    (DamageOf gives them in one list).
//
// Coordinates are the layout's (the area the display drifts over, see layout_fit.h) unless said
// otherwise; a presenter that shows the layout shifted or scaled in its window maps them itself.
// All calls are made on the front end's one thread, from inside the run's handlers or the window's
// paint; a presenter must not call back into the display's non-const members.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "core/display/layout_fit.h"
#include "core/display/pixel_buffer.h"
#include "core/display/reel_compositor.h"
#include "core/engine/display_drift.h"

namespace kugidama {

class ReelDisplay;

// One update of the screen: the part of the display to draw and the black the display left.
struct DisplayUpdate {
    // Where the display stands now: its top-left corner in the layout.
    ScreenPoint origin;
    // The part of the display to draw, in the display's own coordinates (within 0, 0,
    // kDisplayWidth, kDisplayHeight): all of it after a move or for a redraw, the changed columns
    // while it stays.
    PictureRect part;
    // What the display's last place on the screen keeps outside its new one, to fill black: the
    // whole old place where the two do not overlap, else the strips around the new place that are
    // more than the old picture's black border (none for a drift of a pixel).
    std::array<PictureRect, 4> uncovered{};
    int uncoveredCount = 0;

    // `part` where it stands in the layout.
    PictureRect DrawnArea() const noexcept;
};

// Every rectangle of the layout `update` changes: the drawn area, then the uncovered ones (what a
// Wayland presenter damages).
struct DisplayDamage {
    std::array<PictureRect, 5> rects{};
    int count = 0;
};
DisplayDamage DamageOf(const DisplayUpdate& update) noexcept;

class DisplayPresenter {
  public:
    virtual ~DisplayPresenter() = default;

    // Puts `update.part` of `display` on the screen at `update.origin`, and black on
    // `update.uncovered`. Draws from display.Scene() (black where it is null) and display.Strip(),
    // or from display.Picture().
    virtual void Present(const ReelDisplay& display, const DisplayUpdate& update) = 0;
    // Fills `area` of the layout black.
    virtual void FillBlack(const PictureRect& area) = 0;
};

class ReelDisplay {
  public:
    ReelDisplay();
    ~ReelDisplay();
    ReelDisplay(const ReelDisplay&) = delete;
    ReelDisplay& operator=(const ReelDisplay&) = delete;

    // Start-up: the strip and the picture are made (once per display), black, and nothing stands on
    // the screen. Gives the strip for the caller to fill with the theme's symbols; left as it is,
    // it stays black.
    ReelStrip& SetUp();
    // The close: the pictures go; every call below but the accessors does nothing from now on,
    // until SetUp.
    void Release();
    bool Ready() const noexcept { return strip_ != nullptr; }

    // The display shows `scene` from now on, or black when null. Draws nothing yet.
    void SetScene(const ReelScene* scene);
    // Brings the screen up to date with the display at `origin`: the whole display where it moved
    // (and the black it left), only the changed columns where it stayed, nothing where the screen
    // shows it as it is.
    void Show(ScreenPoint origin, DisplayPresenter& presenter);
    // Puts the whole display back where it stands, for a screen that lost it (an expose, a paint,
    // a presenter that takes over). Nothing while it stands nowhere.
    void Redraw(DisplayPresenter& presenter);
    // Fills the display-sized area at `origin` black. A display drawn there is gone from the screen
    // (its outermost rows and columns, which the area may miss, are black themselves), so the next
    // Show draws it whole.
    void FillBlack(ScreenPoint origin, DisplayPresenter& presenter);
    // The screen may have lost the display (a presenter took over): the next Show draws it whole.
    void MarkAllChanged() noexcept;

    // The scene the display shows; null while it is black (and before SetUp).
    const ReelScene* Scene() const noexcept { return scene_ ? &*scene_ : nullptr; }
    // The strip; only while Ready.
    const ReelStrip& Strip() const noexcept { return *strip_; }
    // The picture of Scene(), composed as far as it changed since it was last asked for; only while
    // Ready.
    const PixelBuffer& Picture() const;
    // Where the display stands on the screen: the layout's rectangle of its last Show; none before
    // the first and after a black fill over it.
    std::optional<PictureRect> ShownArea() const noexcept { return shown_; }
    // Copies the display where it stands into `frame`, a picture of the layout (the scaled
    // preview's).
    void CopyInto(PixelBuffer& frame) const;

  private:
    std::unique_ptr<ReelStrip> strip_;
    mutable std::unique_ptr<DisplayBuffer> picture_;
    std::optional<ReelScene> scene_;
    // What `picture_` holds: composing brings it from this to `scene_`.
    mutable std::optional<ReelScene> pictureScene_;
    // The columns that changed since the screen last got them.
    ColumnSpan changed_{0, kDisplayWidth};
    std::optional<PictureRect> shown_;
};

// The layout's picture a scaled window shows: black, with the display where it stands. `frame`
// takes the layout's size.
void ComposeLayoutPicture(const ReelDisplay& display, PictureSize layout, PixelBuffer& frame);

}  // namespace kugidama
