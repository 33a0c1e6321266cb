// The embedded pictures as the program sees them: sizes and the black cell borders that the reel
// compositor relies on when it joins one symbol to the next.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

#include "art/art_pictures.h"
#include "core/records/reel_themes.h"

namespace kugidama {
namespace {

constexpr int kCell = 144;
constexpr int kCells = 12;

bool IsBlack(const QImage& image, int x, int y) {
    return (image.pixel(x, y) & 0x00ffffffu) == 0;
}

TEST(EmbeddedPictures, EveryPictureHasItsSize) {
    for (int theme = 1; theme <= 3; ++theme) {
        SCOPED_TRACE(theme);
        EXPECT_EQ(ReelStripPicture(theme).size(), QSize(144, 1728));
        EXPECT_EQ(EmblemPicture(theme).size(), QSize(63, 63));
    }
    for (DigitColour colour : {DigitColour::Red, DigitColour::Green, DigitColour::Yellow}) {
        EXPECT_EQ(DigitStripPicture(colour).size(), QSize(15, 231));
    }
    EXPECT_EQ(ProgramIconPicture().size(), QSize(32, 32));
}

// A theme added to the table needs its pictures among the embedded ones as well.
TEST(EmbeddedPictures, EveryThemeOfTheTableHasItsPictures) {
    for (const ReelTheme& theme : kReelThemes) {
        SCOPED_TRACE(theme.number);
        EXPECT_EQ(ReelStripPicture(theme.number).size(), QSize(144, 1728));
        EXPECT_EQ(EmblemPicture(theme.number).size(), QSize(63, 63));
    }
}

TEST(EmbeddedPictures, ThemesOutsideOneToThreeHaveNoPicture) {
    for (int theme : {-1, 0, 4, 255}) {
        EXPECT_TRUE(ReelStripPicture(theme).isNull()) << theme;
        EXPECT_TRUE(EmblemPicture(theme).isNull()) << theme;
    }
}

TEST(EmbeddedPictures, EveryReelCellHasBlackFirstAndLastRowsAndColumns) {
    for (int theme = 1; theme <= 3; ++theme) {
        const QImage strip = ReelStripPicture(theme);
        ASSERT_EQ(strip.size(), QSize(144, 1728)) << theme;
        for (int cell = 0; cell < kCells; ++cell) {
            const int top = cell * kCell;
            for (int i = 0; i < kCell; ++i) {
                ASSERT_TRUE(IsBlack(strip, i, top)) << theme << " cell " << cell << " x " << i;
                ASSERT_TRUE(IsBlack(strip, i, top + kCell - 1))
                    << theme << " cell " << cell << " x " << i;
                ASSERT_TRUE(IsBlack(strip, 0, top + i)) << theme << " cell " << cell << " y " << i;
                ASSERT_TRUE(IsBlack(strip, kCell - 1, top + i))
                    << theme << " cell " << cell << " y " << i;
            }
        }
    }
}

// Beyond the outermost rows, each theme keeps its drawing inside a box of the cell: the tiles of
// themes 1 and 3 at 9..134, the glowing figures of theme 2 within rows 12..132, columns 11..133.
TEST(EmbeddedPictures, EveryDrawingStaysInsideItsBoxOfTheCell) {
    struct Box {
        int theme;
        int first_column;
        int last_column;
        int first_row;
        int last_row;
    };
    constexpr Box kBoxes[] = {{1, 9, 134, 9, 134}, {2, 11, 133, 12, 132}, {3, 9, 134, 9, 134}};
    for (const Box& box : kBoxes) {
        const QImage strip = ReelStripPicture(box.theme);
        ASSERT_EQ(strip.size(), QSize(144, 1728)) << box.theme;
        for (int cell = 0; cell < kCells; ++cell) {
            int outside = 0;
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    const bool inside = x >= box.first_column && x <= box.last_column &&
                                        y >= box.first_row && y <= box.last_row;
                    if (!inside && !IsBlack(strip, x, cell * kCell + y)) {
                        ++outside;
                    }
                }
            }
            EXPECT_EQ(outside, 0) << "theme " << box.theme << " cell " << cell;
        }
    }
}

// The cartoon theme's tiles sit on light cyan for odd symbols and light yellow for even ones, at
// columns and rows 9..134 of their cell with black around them.
TEST(EmbeddedPictures, CartoonTilesStandOnTheirPastelBackgroundInsideABlackMargin) {
    const QImage strip = ReelStripPicture(3);
    ASSERT_EQ(strip.size(), QSize(144, 1728));
    struct Probe {
        int x;
        int y;
        bool background;
    };
    constexpr Probe kProbes[] = {
        {9, 9, true},    {134, 9, true}, {9, 134, true},   {60, 10, true},  {10, 70, true},
        {8, 9, false},   {9, 8, false},  {135, 9, false},  {134, 8, false}, {9, 135, false},
        {8, 134, false}, {70, 8, false}, {70, 135, false},
    };
    for (int symbol = 0; symbol < kCells; ++symbol) {
        const QRgb background = symbol % 2 == 1 ? qRgb(128, 255, 255) : qRgb(255, 255, 128);
        const int top = (11 - symbol) * kCell;
        for (const Probe& probe : kProbes) {
            const QRgb expected = probe.background ? background : qRgb(0, 0, 0);
            EXPECT_EQ(strip.pixel(probe.x, top + probe.y) | 0xff000000u, expected)
                << "symbol " << symbol << " at " << probe.x << "," << probe.y;
        }
    }
}

TEST(EmbeddedPictures, EmblemIsTheHalvedSymbolSevenTile) {
    for (int theme = 1; theme <= 3; ++theme) {
        const QImage tile = ReelStripPicture(theme).copy(9, 4 * kCell + 9, 126, 126);
        const QImage emblem = EmblemPicture(theme);
        ASSERT_EQ(emblem.size(), QSize(63, 63));
        // Compare the mean brightness of each emblem pixel with its 2 x 2 block of the tile; a
        // wrong symbol or a shifted tile differs by far more than rounding.
        long long difference = 0;
        for (int y = 0; y < 63; ++y) {
            for (int x = 0; x < 63; ++x) {
                int block = 0;
                for (int d = 0; d < 4; ++d) {
                    block += qGray(tile.pixel(2 * x + d % 2, 2 * y + d / 2));
                }
                difference += std::abs(block / 4 - qGray(emblem.pixel(x, y)));
            }
        }
        EXPECT_LT(difference / (63.0 * 63.0), 2.0) << "theme " << theme;
    }
}

TEST(EmbeddedPictures, ProgramIconIsUsableAsAWindowIcon) {
    int argc = 1;
    char name[] = "art_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32),
              ProgramIconPicture());
}

}  // namespace
}  // namespace kugidama
