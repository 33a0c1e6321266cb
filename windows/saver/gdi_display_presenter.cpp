#include "windows/saver/gdi_display_presenter.h"

#include "windows/platform/pixel_bitmap.h"

namespace kugidama::win {

namespace {

void FillRectBlack(HDC dc, const PictureRect& area) {
    if (area.width > 0 && area.height > 0) {
        const RECT rect{area.left, area.top, area.left + area.width, area.top + area.height};
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

// Columns `left` .. `left + width - 1` of the display's picture, all its rows, with the picture's
// top-left corner at `origin`.
void Blit(HDC dc, const ReelDisplay& display, ScreenPoint origin, int left, int width) {
    const BITMAPINFO info = TopDownBitmapInfo(kDisplayWidth, kDisplayHeight);
    // For a top-down DIB the source rectangle's y counts from the top, and every scan line is
    // handed over.
    SetDIBitsToDevice(dc, origin.left + left, origin.top, static_cast<DWORD>(width), kDisplayHeight,
                      left, 0, 0, kDisplayHeight, display.Picture().data(), &info, DIB_RGB_COLORS);
}

}  // namespace

HDC GdiDisplayPresenter::TakeDc() const {
    return dc_ != nullptr ? dc_ : GetDC(window_);
}

void GdiDisplayPresenter::GiveBack(HDC dc) const {
    if (dc_ == nullptr && dc != nullptr) {
        ReleaseDC(window_, dc);
    }
}

void GdiDisplayPresenter::Present(const ReelDisplay& display, const DisplayUpdate& update) {
    const HDC dc = TakeDc();
    if (dc == nullptr) {
        return;
    }
    // The display's rows are whole in every update: only columns are left out.
    Blit(dc, display, update.origin, update.part.left, update.part.width);
    for (int i = 0; i < update.uncoveredCount; ++i) {
        FillRectBlack(dc, update.uncovered[static_cast<std::size_t>(i)]);
    }
    GiveBack(dc);
}

void GdiDisplayPresenter::FillBlack(const PictureRect& area) {
    const HDC dc = TakeDc();
    if (dc != nullptr) {
        FillRectBlack(dc, area);
        GiveBack(dc);
    }
}

void GdiDisplayPresenter::Paint(HDC dc, const ReelDisplay& display) {
    if (const auto shown = display.ShownArea(); shown && display.Ready()) {
        Blit(dc, display, {shown->left, shown->top}, 0, kDisplayWidth);
    }
}

void ScaledDisplayPresenter::Invalidate() const {
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
    }
}

}  // namespace kugidama::win
