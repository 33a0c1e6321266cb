/*
 * Carries pixels between the core's 32-bit buffers and QImage by reinterpreting their memory, so a
 * view costs no copy and only art in another format is converted first.
 */
#include "qt/display/pixel_buffer_image.h"

#include "art/art_pictures.h"

namespace kugidama {

static_assert(sizeof(Pixel) == 4, "Format_RGB32 pixels are 32 bits");

QImage ImageView(const PixelBuffer& buffer) {
    if (buffer.empty()) {
        return QImage();
    }
    // Through the const pointer Qt treats the memory as read-only: writing to the image would
    // detach it into a copy.
    return QImage(reinterpret_cast<const uchar*>(buffer.data()), buffer.width(), buffer.height(),
                  static_cast<qsizetype>(buffer.bytesPerLine()), QImage::Format_RGB32);
}

void CopyPictureIntoReelStrip(const QImage& picture, ReelStrip& strip) {
    if (picture.isNull()) {
        strip.Clear();
        return;
    }
    // The art may come palette-based or with alpha; the strip holds plain 0xFFRRGGBB.
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    // Qt counts a row in bytes, the strip in pixels: 400 bytes / 4 gives 100.
    strip.CopyFrom(reinterpret_cast<const Pixel*>(rgb.constBits()), rgb.width(), rgb.height(),
                   static_cast<std::size_t>(rgb.bytesPerLine()) / sizeof(Pixel));
}

void SetUpReelStrip(ReelStrip& strip, int digital) {
    CopyPictureIntoReelStrip(ReelStripPicture(digital), strip);
}

}  // namespace kugidama
