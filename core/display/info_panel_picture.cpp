/*
 * Turns the digit places into pixels: the whole panel is blacked first, then each place copies the
 * strip rows its `top` brings into view, so nothing of the previous picture survives.
 */
#include "core/display/info_panel_picture.h"

#include <algorithm>

namespace kugidama {

namespace {

const PixelBuffer& StripOf(const InfoDigitStrips& strips, InfoStrip strip) {
    switch (strip) {
        case InfoStrip::kFever:
            return strips.fever;
        case InfoStrip::kHamari:
            return strips.hamari;
        case InfoStrip::kAll:
            break;
    }
    return strips.all;
}

}  // namespace

void ComposeInfoPanel(const InfoPanelDigits& digits, const InfoDigitStrips& strips,
                      PixelBuffer& panel) {
    // Both branches leave the panel black. Resize would also invalidate row pointers taken
    // earlier, so a panel of the right size is only filled.
    if (panel.width() != InfoPanelDigits::kWidth || panel.height() != InfoPanelDigits::kHeight) {
        panel.Resize(InfoPanelDigits::kWidth, InfoPanelDigits::kHeight);
    } else {
        panel.Fill(kBlackPixel);
    }
    for (const InfoDigitPlace& place : digits.Places()) {
        const PixelBuffer& strip = StripOf(strips, place.strip);
        if (!place.hasPicture || strip.empty()) {
            continue;
        }
        // The strip stands at (left, top) of the panel, shown only in the place's 15-pixel window
        // and within the panel's rows.
        const int right = std::min(
            {place.left + kInfoDigitWidth, place.left + strip.width(), InfoPanelDigits::kWidth});
        for (int y = 0; y < InfoPanelDigits::kHeight; ++y) {
            // Digit 3 has top -63, so panel rows 0 to 20 read strip rows 63 to 83.
            const int stripRow = y - place.top;
            // A negative digit gives a positive top, so these rows fall above the strip and stay
            // black.
            if (stripRow < 0 || stripRow >= strip.height()) {
                continue;
            }
            const Pixel* source = strip.Row(stripRow);
            Pixel* target = panel.Row(y);
            for (int x = std::max(place.left, 0); x < right; ++x) {
                target[x] = source[x - place.left];
            }
        }
    }
}

}  // namespace kugidama
