/*
 * Keeps a composed picture of the panel's digits and, when there is a parent, a child window that
 * shows it. Show compares the new digits, place and visibility with what it holds, redoes only
 * what differs and has the window painted at once. SetMultiple changes only the size and place on
 * the window; the picture stays at its own size and is enlarged in Paint. Without a parent the
 * same state is kept and each window call is skipped.
 */
#include "windows/saver/info_panel_view.h"

#include "core/records/program_error.h"
#include "windows/platform/embedded_picture.h"
#include "windows/platform/pixel_bitmap.h"
#include "windows/platform/window_class.h"

namespace kugidama::win {

namespace {

constexpr wchar_t kClassName[] = L"KugidamaInfoPanel";

}  // namespace

InfoDigitStrips EmbeddedDigitStrips(HINSTANCE instance) {
    return {EmbeddedPixels(instance, "digit_strip_red.png"),
            EmbeddedPixels(instance, "digit_strip_green.png"),
            EmbeddedPixels(instance, "digit_strip_yellow.png")};
}

InfoPanelView::InfoPanelView(HINSTANCE instance, HWND parent, InfoDigitStrips strips)
    : strips_(std::move(strips)) {
    // A null parent leaves window_ null for good, the state every later method tests for.
    if (parent == nullptr) {
        return;
    }
    RegisterWindowClass(instance, kClassName, WindowProcedure);
    // Hidden until the start-up shows it.
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0,
                              InfoPanelDigits::kWidth, InfoPanelDigits::kHeight, parent, nullptr,
                              instance, this);
    if (window_ == nullptr) {
        throw ProgramError("情報パネルを作れません (エラー " + std::to_string(GetLastError()) +
                           ")");
    }
}

InfoPanelView::~InfoPanelView() {
    // Only unties the window from this object; the window itself goes with its parent, which
    // destroys its children. It may be gone already, hence IsWindow.
    if (window_ != nullptr && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
}

bool InfoPanelView::Show(const InfoPanelDigits& digits, bool shown) {
    bool changed = false;
    // The first call always composes, as digits_ is still empty. The picture is composed even
    // while the panel is hidden, so Picture() is current for a caller that draws it itself.
    if (!digits_ || digits_->Places() != digits.Places()) {
        ComposeInfoPanel(digits, strips_, picture_);
        changed = true;
        if (window_ != nullptr) {
            InvalidateRect(window_, nullptr, FALSE);
        }
    }
    digits_ = digits;
    // The move comes before the change of visibility, so a panel being shown does not appear at
    // its old place first.
    if (left_ != digits.Left()) {
        left_ = digits.Left();
        changed = true;
        PlaceWindow();
    }
    if (shown_ != shown) {
        shown_ = shown;
        changed = true;
        if (window_ != nullptr) {
            // SW_SHOWNA shows the panel without activating it.
            ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE);
        }
    }
    if (changed && window_ != nullptr && shown_) {
        // Now, not when the queue is empty: the panel moves with the tick that moved it.
        UpdateWindow(window_);
    }
    return changed;
}

void InfoPanelView::SetMultiple(int multiple) {
    multiple_ = multiple > 1 ? multiple : 1;
    PlaceWindow();
    if (window_ != nullptr) {
        // The whole window, because pixels already on it were drawn at the old multiple.
        InvalidateRect(window_, nullptr, FALSE);
    }
}

void InfoPanelView::PlaceWindow() {
    if (window_ != nullptr) {
        // The place grows with the size: at a multiple of 2, a 232 x 21 panel standing at 100
        // becomes 464 x 42 at 200. The top is 0 at every multiple.
        SetWindowPos(window_, nullptr, left_ * multiple_, 0, InfoPanelDigits::kWidth * multiple_,
                     InfoPanelDigits::kHeight * multiple_, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK InfoPanelView::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    auto* self = WindowOwner<InfoPanelView>(window, message, lParam);
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_PAINT:
            if (self != nullptr) {
                self->Paint();
                return 0;
            }
            // With no owner the default procedure takes the paint and validates the area; left
            // invalid, it would bring WM_PAINT back again and again.
            break;
        default:
            break;
    }
    // The pointer's moves and clicks over the panel are the panel's: they never end the saver.
    return DefWindowProcW(window, message, wParam, lParam);
}

void InfoPanelView::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    // Describes the picture's rows as running from the top down, the order they have in memory; a
    // plain bitmap header would show them upside down.
    const BITMAPINFO info = TopDownBitmapInfo(picture_.width(), picture_.height());
    if (multiple_ == 1) {
        SetDIBitsToDevice(
            dc, 0, 0, static_cast<DWORD>(picture_.width()), static_cast<DWORD>(picture_.height()),
            0, 0, 0, static_cast<UINT>(picture_.height()), picture_.data(), &info, DIB_RGB_COLORS);
    } else {
        // Every pixel repeated, none blended: the digits as sharp as at 100 %.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, picture_.width() * multiple_, picture_.height() * multiple_, 0, 0,
                      picture_.width(), picture_.height(), picture_.data(), &info, DIB_RGB_COLORS,
                      SRCCOPY);
    }
    EndPaint(window_, &paint);
}

}  // namespace kugidama::win
