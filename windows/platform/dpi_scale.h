// Sizes for the monitor a window stands on. Every size in the program is given for a 96-DPI
// screen, the one the dialog's pixel layout was drawn for; on a denser monitor it grows in step,
// so the layout keeps its proportions instead of shrinking. The calls that tell a window's DPI
// exist since Windows 10; on older systems the screen's one DPI counts.
#pragma once

#include <windows.h>

namespace kugidama::win {

inline constexpr UINT kDesignDpi = 96;

// The DPI of the monitor that holds `window`.
UINT WindowDpi(HWND window);

// `pixels` at 96 DPI, scaled to `dpi`.
int Scaled(int pixels, UINT dpi);

// The whole multiple pictures drawn for 96 DPI are shown in on a monitor of `dpi`: the one
// nearest the monitor's scale, a half going up (150 % shows them twice as large, 125 % as they
// are), never below 1. Only whole multiples keep such pictures sharp; controls and fonts follow
// the DPI itself (Scaled).
int PictureMultiple(UINT dpi);

// The window rectangle around a client rectangle, for a window of these styles at `dpi`.
RECT WindowRectForClient(const RECT& client, DWORD style, DWORD exStyle, UINT dpi);

// Leaves a dialog's layout on a DPI change to the program, which scales it from its own table,
// instead of the dialog manager's stretching of the first layout.
void KeepDialogFromRescaling(HWND dialog);

}  // namespace kugidama::win
