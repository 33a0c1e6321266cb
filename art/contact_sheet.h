// One overview picture of all the artwork, for the README and for judging the drawings together.
#pragma once

#include <QImage>

#include <array>

#include "core/records/reel_themes.h"

namespace kugidama {

struct ArtworkSet {
    std::array<QImage, kReelThemeCount> reel_strips;  // in the order of kReelThemes
    std::array<QImage, kReelThemeCount> emblems;      // in the order of kReelThemes
    std::array<QImage, 3> digit_strips;               // red, green, yellow
    QImage program_icon;
};

// The themes' strips side by side, each folded into four rows of three cells, with the emblems at
// twice their size, the digit cells laid out in rows at three times theirs and the icon at four.
QImage DrawContactSheet(const ArtworkSet& art);

}  // namespace kugidama
