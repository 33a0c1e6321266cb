// The saver's display on the window through GDI: the theme's reel strip and the composed display
// (the core's ReelStrip and DisplayBuffer), the scene the display shows and where it stands. Each
// tick composes only what changed and puts only that on the window: the changed columns of a
// display that stays, the whole display where it moved, and black where it stood before; a paint
// puts it back from what is kept. The display's pixels go to the window straight from the core's
// buffer (a top-down 32-bit DIB is laid out as the core's pixels are), without a copy; on a dense
// monitor each of them as a square of pixels. Places are the layout's, whatever the multiple.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "core/display/pixel_buffer.h"
#include "core/display/reel_compositor.h"
#include "core/engine/display_drift.h"

namespace kugidama::win {

class DisplaySurface {
  public:
    // Start-up: makes the pictures once per run, black. With `strip`, the reel strip takes its
    // pixels; without one it stays black.
    void SetUp(const PixelBuffer* strip);
    // The display shows `scene` (black when null): composes what changed since it was last
    // composed. Nothing before SetUp or after Release.
    void SetScene(const ReelScene* scene);
    // Puts the display on `dc` at `origin` as far as the window does not show it there already,
    // and blackens what a move leaves of its last place. With no `dc`, only notes the place (a
    // window that paints the whole picture anew).
    void Present(HDC dc, ScreenPoint origin);
    // Fills the display-sized area at `origin` black on `dc` (when given); the display there is
    // gone from the window.
    void FillBlack(HDC dc, ScreenPoint origin);
    // Puts the whole display where it stands, for a paint (clipped by the paint's region).
    void Paint(HDC dc) const;
    // The display where it stands, copied into `frame` (a picture of the layout).
    void CopyInto(PixelBuffer& frame) const;
    // Where the display stands on the window, in the window's pixels; none before it is first
    // put there and after a black fill over it.
    std::optional<RECT> ShownArea() const;
    // The layout's pixels become squares of `multiple` window pixels (a monitor of 200 % shows
    // everything twice as large, as sharp as at 100 %); 1 until set. The window is to be
    // repainted whole afterwards: nothing counts as shown any more.
    void SetMultiple(int multiple);
    // The close: the pictures go; nothing is shown on them again.
    void Release();

    bool SetUpDone() const { return buffer_ != nullptr; }
    const DisplayBuffer* Buffer() const { return buffer_.get(); }

  private:
    void Blit(HDC dc, int left, int top, int column, int width) const;
    // A rectangle of the layout in the window's pixels, and filled black there.
    RECT OnWindow(const RECT& layoutRect) const;
    void FillBlackOnWindow(HDC dc, const RECT& layoutRect) const;

    std::unique_ptr<ReelStrip> strip_;
    std::unique_ptr<DisplayBuffer> buffer_;
    // What the buffer holds: a scene of the reels, or black (none).
    std::optional<ReelScene> scene_;
    // The buffer's columns that changed since they were last put on the window.
    ColumnSpan changed_{0, kDisplayWidth};
    // In the layout's pixels.
    std::optional<RECT> shown_;
    int multiple_ = 1;
};

}  // namespace kugidama::win
