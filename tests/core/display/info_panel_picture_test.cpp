// The information panel's picture from its digits: each place's 15 columns show the cell of its own
// strip that the digits name, everything else is black.
#include "core/display/info_panel_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kugidama {
namespace {

constexpr std::array<int, 11> kPlaceLefts = {0, 18, 54, 72, 90, 108, 144, 162, 180, 198, 216};

// Every pixel names its strip, row and column, so the wrong cell, a row off or another counter's
// strip cannot pass.
PixelBuffer TellTaleStrip(int strip) {
    PixelBuffer pixels(kInfoDigitWidth, kInfoDigitHeight * 11);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            pixels.Row(y)[x] = RgbPixel(static_cast<std::uint8_t>(16 + 60 * strip + x),
                                        static_cast<std::uint8_t>(y), 200);
        }
    }
    return pixels;
}

// The first pixel of `panel` that differs from what `digits` must show, or an empty string.
std::string Mismatch(const PixelBuffer& panel, const InfoPanelDigits& digits,
                     const InfoDigitStrips& strips) {
    if (panel.width() != 232 || panel.height() != 21) {
        return "the panel is not 232 x 21";
    }
    for (int x = 0; x < 232; ++x) {
        int place = -1;
        for (int p = 0; p < 11; ++p) {
            if (x >= kPlaceLefts[p] && x < kPlaceLefts[p] + 15) {
                place = p;
            }
        }
        for (int y = 0; y < 21; ++y) {
            Pixel want = kBlackPixel;
            if (place >= 0) {
                const InfoDigitPlace& at = digits.Places()[static_cast<std::size_t>(place)];
                const PixelBuffer& strip = at.strip == InfoStrip::kFever    ? strips.fever
                                           : at.strip == InfoStrip::kHamari ? strips.hamari
                                                                            : strips.all;
                if (at.hasPicture && !strip.empty()) {
                    want = strip.PixelAt(x - kPlaceLefts[place], y - at.top);
                }
            }
            if (panel.Row(y)[x] != want) {
                return "place " + std::to_string(place) + " differs at (" + std::to_string(x) +
                       ", " + std::to_string(y) + ")";
            }
        }
    }
    return {};
}

TEST(ComposeInfoPanel, EachPlaceShowsItsCellOfItsStrip) {
    struct Case {
        const char* name;
        bool shareOnes;
        std::int32_t fever, hamari, all;
    };
    const Case cases[] = {
        {"before the start-up: the higher places black", false, 0, 0, 0},
        {"a new day: lit zeros in the ones places", true, 0, 0, 0},
        {"every place reached", true, 98, 7654, 43210},
        {"some reached", true, 5, 120, 9},
    };
    const InfoDigitStrips strips{TellTaleStrip(0), TellTaleStrip(1), TellTaleStrip(2)};
    for (const Case& c : cases) {
        InfoPanelDigits digits(1024);
        if (c.shareOnes) {
            digits.ShareOnesPictures();
        }
        digits.ShowFeverDigits(c.fever);
        digits.ShowHamariDigits(c.hamari);
        digits.ShowAllDigits(c.all);
        PixelBuffer panel;
        ComposeInfoPanel(digits, strips, panel);
        EXPECT_EQ(Mismatch(panel, digits, strips), "") << c.name;
        // Composed again into the same picture: nothing of the last one stays.
        InfoPanelDigits fresh(1024);
        ComposeInfoPanel(fresh, strips, panel);
        EXPECT_EQ(Mismatch(panel, fresh, strips), "") << c.name << ", composed again";
    }
}

TEST(ComposeInfoPanel, AMissingStripShowsBlack) {
    InfoPanelDigits digits(1024);
    digits.ShareOnesPictures();
    digits.ShowAllDigits(12345);
    const InfoDigitStrips strips{TellTaleStrip(0), PixelBuffer(), TellTaleStrip(2)};
    PixelBuffer panel;
    ComposeInfoPanel(digits, strips, panel);
    EXPECT_EQ(Mismatch(panel, digits, strips), "");
    for (int x = 54; x < 123; ++x) {
        EXPECT_EQ(panel.Row(10)[x], kBlackPixel) << x;
    }
}

}  // namespace
}  // namespace kugidama
