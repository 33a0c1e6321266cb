// The seven-segment digit strips of the information panel, drawn pixel by pixel.
#pragma once

#include <QColor>
#include <QImage>

#include "art/art_pictures.h"

namespace kugidama {

inline constexpr int kDigitCellWidth = 15;
inline constexpr int kDigitCellHeight = 21;
inline constexpr int kDigitCellCount = 11;  // 0..9 lit, then an unlit zero
inline constexpr int kUnlitZeroCell = 10;

struct DigitInks {
    QRgb lit;
    QRgb unlit;
};
DigitInks DigitInksOf(DigitColour colour);

// 15 x 231, black background; cell d (rows 21d..21d + 20) the lit digit d, cell 10 an unlit zero.
QImage DrawDigitStrip(DigitColour colour);

}  // namespace kugidama
