#include "windows/saver/display_surface.h"

#include "windows/platform/pixel_bitmap.h"

namespace kugidama::win {

namespace {

RECT DisplayRect(ScreenPoint origin) {
    return {origin.left, origin.top, origin.left + kDisplayWidth, origin.top + kDisplayHeight};
}

void FillRectBlack(HDC dc, const RECT& rect) {
    if (rect.left < rect.right && rect.top < rect.bottom) {
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

}  // namespace

void DisplaySurface::SetUp(const PixelBuffer* strip) {
    if (!strip_) {
        strip_ = std::make_unique<ReelStrip>();
    }
    if (!buffer_) {
        buffer_ = std::make_unique<DisplayBuffer>();
    }
    buffer_->Clear();
    scene_.reset();
    changed_ = {0, kDisplayWidth};
    if (strip != nullptr) {
        strip_->CopyFrom(strip->data(), strip->width(), strip->height(),
                         static_cast<std::size_t>(strip->width()));
    }
}

void DisplaySurface::SetScene(const ReelScene* scene) {
    if (!buffer_) {
        return;
    }
    const std::optional<ReelScene> next =
        scene != nullptr ? std::optional<ReelScene>(*scene) : std::nullopt;
    if (next == scene_) {
        return;
    }
    if (!next) {
        buffer_->Clear();
        changed_ = {0, kDisplayWidth};
    } else if (scene_) {
        changed_ = changed_.United(ComposeReelChanges(*strip_, *next, *scene_, *buffer_));
    } else {
        ComposeReels(*strip_, *next, *buffer_);
        changed_ = {0, kDisplayWidth};
    }
    scene_ = next;
}

void DisplaySurface::Blit(HDC dc, int left, int top, int column, int width) const {
    const BITMAPINFO info = TopDownBitmapInfo(kDisplayWidth, kDisplayHeight);
    if (multiple_ == 1) {
        // For a top-down DIB the source rectangle's y counts from the top, and every scan line
        // is handed over.
        SetDIBitsToDevice(dc, left + column, top, static_cast<DWORD>(width), kDisplayHeight, column,
                          0, 0, kDisplayHeight, buffer_->pixels().data(), &info, DIB_RGB_COLORS);
        return;
    }
    // A whole multiple with the plain stretch repeats every pixel: no pixel is blended with its
    // neighbour, so the reels stay as sharp as at 100 %.
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, (left + column) * multiple_, top * multiple_, width * multiple_,
                  kDisplayHeight * multiple_, column, 0, width, kDisplayHeight,
                  buffer_->pixels().data(), &info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
}

RECT DisplaySurface::OnWindow(const RECT& layoutRect) const {
    return {layoutRect.left * multiple_, layoutRect.top * multiple_, layoutRect.right * multiple_,
            layoutRect.bottom * multiple_};
}

void DisplaySurface::FillBlackOnWindow(HDC dc, const RECT& layoutRect) const {
    FillRectBlack(dc, OnWindow(layoutRect));
}

std::optional<RECT> DisplaySurface::ShownArea() const {
    if (!shown_) {
        return std::nullopt;
    }
    return OnWindow(*shown_);
}

void DisplaySurface::SetMultiple(int multiple) {
    multiple_ = multiple > 1 ? multiple : 1;
    shown_.reset();
}

void DisplaySurface::Present(HDC dc, ScreenPoint origin) {
    if (!buffer_) {
        return;
    }
    const RECT area = DisplayRect(origin);
    const bool moved = !shown_ || !EqualRect(&*shown_, &area);
    if (!moved && changed_.Empty()) {
        return;  // the window shows it as it is
    }
    if (dc != nullptr && moved) {
        Blit(dc, area.left, area.top, 0, kDisplayWidth);
        if (shown_) {
            // What the display leaves of its old place: the strips beside and above or below
            // the new one (all of it when they do not overlap).
            const RECT old = *shown_;
            RECT overlap{};
            if (!IntersectRect(&overlap, &old, &area)) {
                FillBlackOnWindow(dc, old);
            } else {
                FillBlackOnWindow(dc, {old.left, old.top, old.right, overlap.top});
                FillBlackOnWindow(dc, {old.left, overlap.bottom, old.right, old.bottom});
                FillBlackOnWindow(dc, {old.left, overlap.top, overlap.left, overlap.bottom});
                FillBlackOnWindow(dc, {overlap.right, overlap.top, old.right, overlap.bottom});
            }
        }
    } else if (dc != nullptr) {
        Blit(dc, area.left, area.top, changed_.left, changed_.right - changed_.left);
    }
    changed_ = {};
    shown_ = area;
}

void DisplaySurface::FillBlack(HDC dc, ScreenPoint origin) {
    const RECT area = DisplayRect(origin);
    if (dc != nullptr) {
        FillBlackOnWindow(dc, area);
    }
    RECT overlap{};
    if (shown_ && IntersectRect(&overlap, &*shown_, &area)) {
        // The display drawn last lies within the filled area but for at most its outermost row
        // and column, which are black: the window shows none of it any more.
        shown_.reset();
    }
}

void DisplaySurface::Paint(HDC dc) const {
    if (buffer_ && shown_) {
        Blit(dc, shown_->left, shown_->top, 0, kDisplayWidth);
    }
}

void DisplaySurface::CopyInto(PixelBuffer& frame) const {
    if (buffer_ && shown_) {
        CopyPicture(buffer_->pixels(), frame, shown_->left, shown_->top);
    }
}

void DisplaySurface::Release() {
    strip_.reset();
    buffer_.reset();
    scene_.reset();
    shown_.reset();
}

}  // namespace kugidama::win
