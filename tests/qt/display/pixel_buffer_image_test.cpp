/*
 * Checks how pixel buffers and Qt images meet: a buffer seen as an image, a picture copied into a
 * reel strip, and a strip set up from a theme number. The first direction shares memory, so the
 * tests compare addresses and later writes. The other fills the strip's own pixels, so they
 * compare colours, and bad input must leave a fully black strip.
 */
#include "qt/display/pixel_buffer_image.h"

#include <gtest/gtest.h>

#include "art/art_pictures.h"

namespace kugidama {
namespace {

TEST(ImageViewTest, ShowsTheBufferWithoutACopy) {
    DisplayBuffer buffer;
    const QImage view = ImageView(buffer.pixels());
    ASSERT_EQ(view.size(), QSize(kDisplayWidth, kDisplayHeight));
    EXPECT_EQ(view.format(), QImage::Format_RGB32);
    // Equal addresses prove sharing; equal colours alone would also pass for a copy.
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(buffer.pixels().data()));

    // Composed after the view was taken: the view shows the new picture.
    ReelStrip strip;
    ComposeReels(strip, ReelScene{{0, 0, 0}, true, DisplayPhase::dpIdle, 5}, buffer);
    EXPECT_EQ(view.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(view.pixel(1, 1), 0xFFFF00FFu);
    EXPECT_EQ(view.pixel(478, 182), 0xFFFF00FFu);
    EXPECT_EQ(view.pixel(479, 183), 0xFF000000u);
    EXPECT_EQ(view.pixel(100, 100), 0xFF000000u);

    EXPECT_TRUE(ImageView(PixelBuffer()).isNull());
}

TEST(CopyPictureIntoReelStripTest, ConvertsPalettePictures) {
    // The theme strips are drawn with a palette; the strip must hold their true colours.
    QImage picture(kReelStripWidth, kReelStripHeight, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(0, 0, 0), qRgb(10, 20, 30), qRgb(200, 100, 50)});
    // In an indexed image, fill and setPixel take table indexes, so 1 reads back as (10, 20, 30).
    picture.fill(1);
    picture.setPixel(5, 7, 2);
    picture.setPixel(143, 1727, 0);

    ReelStrip strip;
    CopyPictureIntoReelStrip(picture, strip);
    EXPECT_EQ(strip.pixels().PixelAt(0, 0), RgbPixel(10, 20, 30));
    EXPECT_EQ(strip.pixels().PixelAt(5, 7), RgbPixel(200, 100, 50));
    EXPECT_EQ(strip.pixels().PixelAt(143, 1727), kBlackPixel);

    // The strip still holds the colours above, so a null picture must erase them.
    CopyPictureIntoReelStrip(QImage(), strip);
    EXPECT_EQ(strip.pixels(), ReelStrip().pixels());
}

TEST(SetUpReelStripTest, TakesTheThemeOrStaysBlack) {
    const PixelBuffer black = ReelStrip().pixels();
    for (int digital : {1, 2, 3}) {
        ReelStrip strip;
        SetUpReelStrip(strip, digital);
        // QImage equality also compares formats, and the view is RGB32.
        const QImage expected = ReelStripPicture(digital).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(ImageView(strip.pixels()), expected) << "theme " << digital;
    }
    for (int digital : {0, 4, 255, -1}) {
        ReelStrip strip;
        // Starts from a filled strip, so black proves that an unknown theme clears it.
        CopyPictureIntoReelStrip(ReelStripPicture(1), strip);
        SetUpReelStrip(strip, digital);
        EXPECT_EQ(strip.pixels(), black) << "theme " << digital;
    }
}

}  // namespace
}  // namespace kugidama
