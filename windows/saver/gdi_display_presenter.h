// The saver's display on a window through GDI: each update of the core's display (ReelDisplay) goes
// to the window straight from the display's picture (a top-down 32-bit DIB is laid out as the
// core's pixels are), without a copy: the changed columns of a display that stays, the whole
// display where it moved, and black on what it left of its last place. A paint puts it back from
// the same picture.
#pragma once

#include <windows.h>

#include "core/display/reel_display.h"

namespace kugidama::win {

class GdiDisplayPresenter : public DisplayPresenter {
  public:
    // Draws on `window`'s client area, through a device context taken for each update.
    explicit GdiDisplayPresenter(HWND window) : window_(window) {}
    // Draws on `dc` (a memory bitmap's, for instance), which must outlive the presenter.
    static GdiDisplayPresenter OnDc(HDC dc) { return GdiDisplayPresenter(nullptr, dc); }

    void Present(const ReelDisplay& display, const DisplayUpdate& update) override;
    void FillBlack(const PictureRect& area) override;

    // A paint: the whole display where it stands, on the paint's `dc` (clipped by its region).
    static void Paint(HDC dc, const ReelDisplay& display);

  private:
    GdiDisplayPresenter(HWND window, HDC dc) : window_(window), dc_(dc) {}
    HDC TakeDc() const;
    void GiveBack(HDC dc) const;

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// Where a window smaller than the display shows it: the layout's picture scaled into the window,
// painted whole (see ComposeLayoutPicture), so an update only asks for a paint.
class ScaledDisplayPresenter : public DisplayPresenter {
  public:
    explicit ScaledDisplayPresenter(HWND window) : window_(window) {}
    void Present(const ReelDisplay&, const DisplayUpdate&) override { Invalidate(); }
    void FillBlack(const PictureRect&) override { Invalidate(); }
    void Invalidate() const;

  private:
    HWND window_;
};

}  // namespace kugidama::win
