/*
 * Composes the finished artwork into a single dark sheet: the reel strips on top, cut back into
 * their cells, the emblems centred under them, and a lower band with the icon beside the digit
 * strips. The canvas size is worked out first from the same constants that later place each
 * picture, so a change to a gap or scale must reach both the size and the offsets. Enlarging
 * happens before drawing, and the painter only copies pixels.
 */
#include "art/contact_sheet.h"

#include <QPainter>

#include "art/digit_strip_drawing.h"
#include "art/picture_tools.h"

namespace kugidama {

namespace {

constexpr int kGap = 16;
constexpr int kColumnsPerTheme = 3;
// Whole division: the symbol count must be a multiple of the columns, or the last partial row
// would get no height.
constexpr int kRowsPerTheme = kReelSymbols / kColumnsPerTheme;
constexpr int kThemeWidth = kColumnsPerTheme * kReelCell;
constexpr int kThemeHeight = kRowsPerTheme * kReelCell;
const QColor kSheetBackground(28, 28, 34);

QImage Enlarged(const QImage& image, int factor) {
    // Nearest neighbour keeps every pixel visible as it is.
    return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

}  // namespace

QImage DrawContactSheet(const ArtworkSet& art) {
    constexpr int kEmblemScale = 2;
    constexpr int kDigitScale = 3;
    constexpr int kIconScale = 4;
    constexpr int kDigitRowHeight = kDigitCellHeight * kDigitScale;
    // Each cell brings its gap of 8, the last one included: 11 * (15 * 3 + 8) = 583.
    constexpr int kDigitRowWidth = kDigitCellCount * (kDigitCellWidth * kDigitScale + 8);
    constexpr int kLowerHeight = 3 * kDigitRowHeight + 2 * 8;
    const int width = kReelThemeCount * kThemeWidth + (kReelThemeCount + 1) * kGap;
    // The 63 is the emblem's side, so it has to follow any change there: 576 + 126 + 205 + 4 * 16
    // = 971.
    const int height = kThemeHeight + 63 * kEmblemScale + kLowerHeight + 4 * kGap;

    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kSheetBackground);
    QPainter painter(&sheet);
    for (int theme = 0; theme < kReelThemeCount; ++theme) {
        const int left = kGap + theme * (kThemeWidth + kGap);
        for (int cell = 0; cell < kReelSymbols; ++cell) {
            // Taken in strip order, so symbol 11 lands at the upper left and symbol 0 at the lower
            // right.
            const QImage picture =
                art.reel_strips[theme].copy(0, cell * kReelCell, kReelCell, kReelCell);
            painter.drawImage(left + (cell % kColumnsPerTheme) * kReelCell,
                              kGap + (cell / kColumnsPerTheme) * kReelCell, picture);
        }
        const QImage emblem = Enlarged(art.emblems[theme], kEmblemScale);
        painter.drawImage(left + (kThemeWidth - emblem.width()) / 2, 2 * kGap + kThemeHeight,
                          emblem);
    }

    const int lower_top = 3 * kGap + kThemeHeight + 63 * kEmblemScale;
    const QImage icon = Enlarged(art.program_icon, kIconScale);
    const int icon_left = (width - icon.width() - kGap - kDigitRowWidth) / 2;
    painter.drawImage(icon_left, lower_top + (kLowerHeight - icon.height()) / 2, icon);
    const int digits_left = icon_left + icon.width() + kGap;
    for (int colour = 0; colour < 3; ++colour) {
        const QImage digits = Enlarged(art.digit_strips[colour], kDigitScale);
        for (int cell = 0; cell < kDigitCellCount; ++cell) {
            painter.drawImage(digits_left + cell * (kDigitCellWidth * kDigitScale + 8),
                              lower_top + colour * (kDigitRowHeight + 8),
                              digits.copy(0, cell * kDigitRowHeight, kDigitCellWidth * kDigitScale,
                                          kDigitRowHeight));
        }
    }
    // The painter must let go of the sheet before the image is returned.
    painter.end();
    return sheet;
}

}  // namespace kugidama
