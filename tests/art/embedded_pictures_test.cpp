// The embedded pictures as the program sees them: sizes and the black cell borders that the reel
// compositor relies on when it joins one symbol to the next.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "art/art_pictures.h"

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
