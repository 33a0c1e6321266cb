// The information panel on Windows: a black child window of 232 x 21 pixels (on a dense monitor a
// whole multiple of that) at the top of the
// saver window, painted from the red, green and yellow digit strips kept in the program's
// resources, at the place and with the digits the run's InfoPanelDigits give. As a child window
// it stays in front of the display, which is drawn on the saver window itself.
#pragma once

#include <windows.h>

#include <optional>

#include "core/display/info_panel_digits.h"
#include "core/display/info_panel_picture.h"
#include "core/display/pixel_buffer.h"

namespace kugidama::win {

// The program's own digit strips, decoded from its resources; throws ProgramError when one cannot
// be.
InfoDigitStrips EmbeddedDigitStrips(HINSTANCE instance);

class InfoPanelView {
  public:
    // `parent` null: no window; the panel's picture is only kept, for a saver window that draws it
    // into its scaled picture itself. Throws ProgramError when the window cannot be made.
    InfoPanelView(HINSTANCE instance, HWND parent, InfoDigitStrips strips);
    ~InfoPanelView();
    InfoPanelView(const InfoPanelView&) = delete;
    InfoPanelView& operator=(const InfoPanelView&) = delete;

    // Shows `digits` at their place; the panel is visible when `shown`. Gives whether anything of
    // what it shows changed.
    bool Show(const InfoPanelDigits& digits, bool shown);

    // Each of the panel's pixels becomes a square of `multiple` pixels of the window (a dense
    // monitor), and its place on the window with them; 1 until set.
    void SetMultiple(int multiple);

    bool Shown() const { return shown_; }
    int Left() const { return left_; }
    // The panel's picture as it is shown.
    const PixelBuffer& Picture() const { return picture_; }

  private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    void Paint();
    // Puts the window where the panel stands, at its size on the window.
    void PlaceWindow();

    InfoDigitStrips strips_;
    HWND window_ = nullptr;
    std::optional<InfoPanelDigits> digits_;
    PixelBuffer picture_{InfoPanelDigits::kWidth, InfoPanelDigits::kHeight};
    int left_ = 0;
    int multiple_ = 1;
    bool shown_ = false;
};

}  // namespace kugidama::win
