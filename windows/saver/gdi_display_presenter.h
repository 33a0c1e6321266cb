// The saver's display on a window through GDI: each update of the core's display (ReelDisplay) goes
// to the window straight from the display's picture (a top-down 32-bit DIB is laid out as the
// core's pixels are), without a copy: the changed columns of a display that stays, the whole
// display where it moved, and black on what it left of its last place; on a dense monitor each
// pixel as a square of pixels. A paint puts it back from the same picture. Places are the
// layout's, whatever the multiple.
#pragma once

#include <windows.h>

#include <optional>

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

    // The layout's pixels become squares of `multiple` window pixels (a monitor of 200 % shows
    // everything twice as large, as sharp as at 100 %); 1 until set. The window is to be
    // repainted whole afterwards.
    void SetMultiple(int multiple) { multiple_ = multiple > 1 ? multiple : 1; }
    // A paint: the whole display where it stands, on the paint's `dc` (clipped by its region).
    void Paint(HDC dc, const ReelDisplay& display) const;
    // Where the display stands on the window, in the window's pixels; none while it stands
    // nowhere.
    std::optional<RECT> ShownOnWindow(const ReelDisplay& display) const;

  private:
    GdiDisplayPresenter(HWND window, HDC dc) : window_(window), dc_(dc) {}
    HDC TakeDc() const;
    void GiveBack(HDC dc) const;
    // Columns `left` .. `left + width - 1` of the display's picture, all its rows, with the
    // picture's top-left corner at `origin` of the layout.
    void Blit(HDC dc, const ReelDisplay& display, ScreenPoint origin, int left, int width) const;
    RECT OnWindow(const PictureRect& area) const;

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    int multiple_ = 1;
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
