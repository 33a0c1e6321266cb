// The information panel's picture: 232 x 21 pixels, black, with each digit place's 15-pixel window
// onto its digit strip. For the front ends that draw the panel from plain pixels, and for the
// tools that compose the whole screen.
#pragma once

#include "core/display/info_panel_digits.h"
#include "core/display/pixel_buffer.h"

namespace kugidama {

// The pictures the digits are cut from: 15 x 231 each, cell d (rows 21d..21d + 20) the lit digit
// d, cell 10 an unlit zero. A strip left empty shows black.
struct InfoDigitStrips {
    PixelBuffer fever;   // red
    PixelBuffer hamari;  // green
    PixelBuffer all;     // yellow
};

// Paints `digits` into `panel`, which becomes 232 x 21.
void ComposeInfoPanel(const InfoPanelDigits& digits, const InfoDigitStrips& strips,
                      PixelBuffer& panel);

}  // namespace kugidama
