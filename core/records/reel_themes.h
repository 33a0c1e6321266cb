// The reel themes, one row each: the one list that says which themes there are, what the settings
// store for each, and what the saver, the big-hit list and the dialog call on. Plain data with no
// Qt in it, so the pure parts of the program can read it too. A theme's drawings live beside its
// pictures in art/ (art_drawings.cpp holds their table, embedded_pictures.cmake lists the pictures
// the program embeds); the settings dialog's line for it is made from its row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/records/reel_geometry.h"

namespace kugidama {

// The Shift-JIS (code page 932) characters the big-hit list names symbols with.
constexpr std::uint16_t ShiftJisCircledNumber(int n) {  // ① .. ⑳ follow one by one
    return static_cast<std::uint16_t>(0x8740 + (n - 1));
}
constexpr std::uint16_t ShiftJisFullWidthDigit(int d) {  // ０ .. ９ follow one by one
    return static_cast<std::uint16_t>(0x824F + d);
}
inline constexpr std::uint16_t kShiftJisFullWidthF = 0x8265;
inline constexpr std::uint16_t kShiftJisFullWidthV = 0x8275;

struct ReelTheme {
    int number;                     // what [KUGIDAMA-CONFIG] digital stores for the theme
    std::string_view name;          // as the dialog shows it, in UTF-8
    std::string_view stripPicture;  // the embedded pictures' file names
    std::string_view emblemPicture;
    // Each symbol's name in the big-hit list, by symbol 0..11: one full-width Shift-JIS character.
    std::array<std::uint16_t, kSymbolsPerReel> symbolNames;
};

inline constexpr std::array kReelThemes{
    ReelTheme{
        1,
        "アラビアン・ハーレム",
        "reel_strip_theme1.png",
        "emblem_theme1.png",
        // The circled numbers; symbol 0 is the twelfth.
        {ShiftJisCircledNumber(12), ShiftJisCircledNumber(1), ShiftJisCircledNumber(2),
         ShiftJisCircledNumber(3), ShiftJisCircledNumber(4), ShiftJisCircledNumber(5),
         ShiftJisCircledNumber(6), ShiftJisCircledNumber(7), ShiftJisCircledNumber(8),
         ShiftJisCircledNumber(9), ShiftJisCircledNumber(10), ShiftJisCircledNumber(11)},
    },
    ReelTheme{
        2,
        "ブラックナイト EX",
        "reel_strip_theme2.png",
        "emblem_theme2.png",
        {ShiftJisFullWidthDigit(0), ShiftJisFullWidthDigit(1), ShiftJisFullWidthDigit(2),
         ShiftJisFullWidthDigit(3), ShiftJisFullWidthDigit(4), ShiftJisFullWidthDigit(5),
         ShiftJisFullWidthDigit(6), ShiftJisFullWidthDigit(7), ShiftJisFullWidthDigit(8),
         ShiftJisFullWidthDigit(9), kShiftJisFullWidthF, kShiftJisFullWidthV},
    },
    ReelTheme{
        3,
        "キッズ・パラダイス",
        "reel_strip_theme3.png",
        "emblem_theme3.png",
        {ShiftJisFullWidthDigit(0), ShiftJisFullWidthDigit(1), ShiftJisFullWidthDigit(2),
         ShiftJisFullWidthDigit(3), ShiftJisFullWidthDigit(4), ShiftJisFullWidthDigit(5),
         ShiftJisFullWidthDigit(6), ShiftJisFullWidthDigit(7), ShiftJisFullWidthDigit(8),
         ShiftJisFullWidthDigit(9), ShiftJisCircledNumber(10), ShiftJisCircledNumber(11)},
    },
};

inline constexpr int kReelThemeCount = static_cast<int>(kReelThemes.size());

// The themes are numbered 1, 2, 3, … in the order of the table, so a stored number finds its row
// by position and the dialog's buttons stand in the same order.
constexpr bool ReelThemesNumberedInOrder() {
    for (int i = 0; i < kReelThemeCount; ++i) {
        if (kReelThemes[static_cast<std::size_t>(i)].number != i + 1) {
            return false;
        }
    }
    return true;
}
static_assert(ReelThemesNumberedInOrder(), "reel themes are numbered 1, 2, 3, … in table order");

// The row of a stored theme number, or nullptr when no theme has it: 0 before the first save, or
// whatever a hand-edited file holds.
constexpr const ReelTheme* FindReelTheme(int number) {
    if (number < 1 || number > kReelThemeCount) {
        return nullptr;
    }
    return &kReelThemes[static_cast<std::size_t>(number - 1)];
}

}  // namespace kugidama
