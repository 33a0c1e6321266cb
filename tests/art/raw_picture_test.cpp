// The raw pictures the program embeds against the PNGs they are made from, and the raw picture's
// reading of bytes that are not one.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "art/art_pictures.h"
#include "art/raw_picture.h"
#include "core/records/reel_themes.h"

namespace kugidama {
namespace {

// The first pixel where two pictures differ, or empty when they are the same picture.
std::string FirstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return "size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) +
               ", expected " + std::to_string(expected.width()) + "x" +
               std::to_string(expected.height());
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                char words[80];
                std::snprintf(words, sizeof words, "at %d,%d: %08x, expected %08x", x, y,
                              actual.pixel(x, y), expected.pixel(x, y));
                return words;
            }
        }
    }
    return "";
}

// Pixel for pixel what decoding the committed PNGs gave the program before it embedded raw
// pixels: the reel strip and the emblem of every theme of the table, and the other pictures.
TEST(RawPictures, EveryEmbeddedPictureHoldsExactlyThePixelsOfItsPng) {
    struct Case {
        std::string png;
        QImage embedded;
    };
    std::vector<Case> cases;
    for (const ReelTheme& theme : kReelThemes) {
        cases.push_back({std::string(theme.stripPicture), ReelStripPicture(theme.number)});
        cases.push_back({std::string(theme.emblemPicture), EmblemPicture(theme.number)});
    }
    cases.push_back({"digit_strip_red.png", DigitStripPicture(DigitColour::Red)});
    cases.push_back({"digit_strip_green.png", DigitStripPicture(DigitColour::Green)});
    cases.push_back({"digit_strip_yellow.png", DigitStripPicture(DigitColour::Yellow)});
    cases.push_back({"data_counter_labels.png", CounterLabelsPicture()});
    cases.push_back({"program_icon.png", ProgramIconPicture()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.png);
        QImageReader reader(QStringLiteral(KUGIDAMA_RENDERED_FOLDER "/") +
                            QString::fromStdString(c.png));
        const QImage png = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(png.isNull()) << qPrintable(reader.errorString());
        EXPECT_EQ(c.embedded.format(), QImage::Format_RGB32);
        EXPECT_EQ(FirstDifference(c.embedded, png), "");
    }
}

QImage SmallPicture() {
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb pixels[] = {0xff102030, 0xff405060, 0xff708090, 0xffa0b0c0, 0xffd0e0f0, 0xff000000};
    for (int i = 0; i < 6; ++i) {
        image.setPixel(i % 3, i / 3, pixels[i]);
    }
    return image;
}

// Both placements of the bytes in memory: on a 4-byte boundary (as the embedded strips lie) the
// picture is read in place, one byte off it is copied; either way the pixels come back whole.
TEST(RawPicture, ReadsBackWhatItWroteWhereverTheBytesLie) {
    const QImage picture = SmallPicture();
    const QByteArray raw = RawPictureBytes(picture);
    ASSERT_EQ(raw.size(), kRawPictureHeaderBytes + 3 * 2 * 4);
    std::vector<std::uint32_t> storage(raw.size() / 4 + 2);
    auto* aligned = reinterpret_cast<uchar*>(storage.data());
    for (const int offset : {0, 1}) {
        SCOPED_TRACE(offset);
        std::memcpy(aligned + offset, raw.constData(), static_cast<std::size_t>(raw.size()));
        const QImage read = RawPictureImage(aligned + offset, raw.size());
        EXPECT_EQ(read.format(), QImage::Format_RGB32);
        EXPECT_EQ(FirstDifference(read, picture), "");
        EXPECT_EQ(read.constBits() == aligned + offset + kRawPictureHeaderBytes, offset == 0);
    }
}

TEST(RawPicture, WritesOtherFormatsAsPlainPixelsAndRefusesWhatItCannotHold) {
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(1, 2, 3), qRgb(250, 251, 252)});
    palette.setPixel(0, 0, 1);
    palette.setPixel(1, 0, 0);
    const QByteArray raw = RawPictureBytes(palette);
    const QImage read =
        RawPictureImage(reinterpret_cast<const uchar*>(raw.constData()), raw.size());
    EXPECT_EQ(FirstDifference(read, palette.convertToFormat(QImage::Format_RGB32)), "");

    EXPECT_TRUE(RawPictureBytes(QImage()).isEmpty());
    EXPECT_TRUE(RawPictureBytes(QImage(kRawPictureMaxSide + 1, 1, QImage::Format_RGB32)).isEmpty());
}

// Bytes that are not one whole raw picture give no picture rather than pixels read from beyond
// them.
TEST(RawPicture, BytesThatAreNotOnePictureGiveNone) {
    const QByteArray whole = RawPictureBytes(SmallPicture());
    auto header = [](std::uint32_t width, std::uint32_t height) {
        QByteArray bytes(kRawPictureHeaderBytes, '\0');
        std::memcpy(bytes.data(), &width, 4);
        std::memcpy(bytes.data() + 4, &height, 4);
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"nothing", QByteArray()},
        {"half a header", whole.left(4)},
        {"the header alone", whole.left(kRawPictureHeaderBytes)},
        {"a pixel short", whole.chopped(4)},
        {"a byte over", whole + QByteArray(1, '\0')},
        {"no width", header(0, 2) + QByteArray(8, '\0')},
        {"no height", header(3, 0)},
        {"too wide",
         header(kRawPictureMaxSide + 1, 1) + QByteArray(4 * (kRawPictureMaxSide + 1), '\0')},
        // 65536 x 65536 x 4 wraps to 0 in 32 bits, which would match the header alone.
        {"a size that wraps", header(65536, 65536)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(
            RawPictureImage(reinterpret_cast<const uchar*>(c.bytes.constData()), c.bytes.size())
                .isNull())
            << c.what;
    }
    EXPECT_TRUE(RawPictureImage(nullptr, whole.size()).isNull());
}

}  // namespace
}  // namespace kugidama
