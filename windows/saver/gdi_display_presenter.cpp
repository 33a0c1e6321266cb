#include "windows/saver/gdi_display_presenter.h"

#include "windows/platform/pixel_bitmap.h"

namespace kugidama::win {

namespace {

void FillRectBlack(HDC dc, const RECT& rect) {
    if (rect.left < rect.right && rect.top < rect.bottom) {
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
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

RECT GdiDisplayPresenter::OnWindow(const PictureRect& area) const {
    return {area.left * multiple_, area.top * multiple_, (area.left + area.width) * multiple_,
            (area.top + area.height) * multiple_};
}

void GdiDisplayPresenter::Blit(HDC dc, const ReelDisplay& display, ScreenPoint origin, int left,
                               int width) const {
    const BITMAPINFO info = TopDownBitmapInfo(kDisplayWidth, kDisplayHeight);
    const Pixel* pixels = display.Picture().data();
    if (multiple_ == 1) {
        // For a top-down DIB the source rectangle's y counts from the top, and every scan line
        // is handed over.
        SetDIBitsToDevice(dc, origin.left + left, origin.top, static_cast<DWORD>(width),
                          kDisplayHeight, left, 0, 0, kDisplayHeight, pixels, &info,
                          DIB_RGB_COLORS);
        return;
    }
    // A whole multiple with the plain stretch repeats every pixel: no pixel is blended with its
    // neighbour, so the reels stay as sharp as at 100 %.
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, (origin.left + left) * multiple_, origin.top * multiple_, width * multiple_,
                  kDisplayHeight * multiple_, left, 0, width, kDisplayHeight, pixels, &info,
                  DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
}

void GdiDisplayPresenter::Present(const ReelDisplay& display, const DisplayUpdate& update) {
    const HDC dc = TakeDc();
    if (dc == nullptr) {
        return;
    }
    // The display's rows are whole in every update: only columns are left out.
    Blit(dc, display, update.origin, update.part.left, update.part.width);
    for (int i = 0; i < update.uncoveredCount; ++i) {
        FillRectBlack(dc, OnWindow(update.uncovered[static_cast<std::size_t>(i)]));
    }
    GiveBack(dc);
}

void GdiDisplayPresenter::FillBlack(const PictureRect& area) {
    const HDC dc = TakeDc();
    if (dc != nullptr) {
        FillRectBlack(dc, OnWindow(area));
        GiveBack(dc);
    }
}

void GdiDisplayPresenter::Paint(HDC dc, const ReelDisplay& display) const {
    if (const auto shown = display.ShownArea(); shown && display.Ready()) {
        Blit(dc, display, {shown->left, shown->top}, 0, kDisplayWidth);
    }
}

std::optional<RECT> GdiDisplayPresenter::ShownOnWindow(const ReelDisplay& display) const {
    const auto shown = display.ShownArea();
    if (!shown || !display.Ready()) {
        return std::nullopt;
    }
    return OnWindow(*shown);
}

void ScaledDisplayPresenter::Invalidate() const {
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, FALSE);
    }
}

}  // namespace kugidama::win
