/*
 * Packs a QImage into one block of bytes and turns such a block back into a QImage. Both
 * directions share one side limit, so a block the packer makes passes the reader's checks. The
 * reader tests the block's length against its header before it touches a pixel.
 */
#include "art/raw_picture.h"

#include <cstdint>
#include <cstring>

namespace kugidama {

namespace {

using Word = std::uint32_t;
static_assert(kRawPictureHeaderBytes == 2 * sizeof(Word), "the header is width and height");

// Takes 64 bits so that a header word of 0xFFFFFFFF arrives as 4294967295 and is refused, not
// wrapped to -1.
bool SideFits(qint64 side) {
    return side > 0 && side <= kRawPictureMaxSide;
}

}  // namespace

QByteArray RawPictureBytes(const QImage& image) {
    if (image.isNull() || !SideFits(image.width()) || !SideFits(image.height())) {
        return QByteArray();
    }
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const Word header[2] = {static_cast<Word>(rgb.width()), static_cast<Word>(rgb.height())};
    const qsizetype rowBytes = static_cast<qsizetype>(rgb.width()) * 4;
    QByteArray raw;
    // Reserving the whole size spares the appends below from reallocating.
    raw.reserve(kRawPictureHeaderBytes + rowBytes * rgb.height());
    raw.append(reinterpret_cast<const char*>(header), kRawPictureHeaderBytes);
    // QImage pads its rows to 4 bytes, which 32-bit pixels already are, but a view over another
    // buffer may have a longer stride: row by row leaves any padding out.
    for (int y = 0; y < rgb.height(); ++y) {
        raw.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
    }
    return raw;
}

QImage RawPictureImage(const uchar* data, qsizetype size) {
    if (data == nullptr || size < kRawPictureHeaderBytes) {
        return QImage();
    }
    Word header[2];
    // Copied out because `data` may not be aligned for a Word.
    std::memcpy(header, data, kRawPictureHeaderBytes);
    const qint64 width = header[0];
    const qint64 height = header[1];
    // The sides are checked first, which keeps the product within 2^30. The size must match
    // exactly: 144 x 1728 needs 995328 bytes after the header, and one more or less is refused.
    if (!SideFits(width) || !SideFits(height) ||
        size - kRawPictureHeaderBytes != width * height * 4) {
        return QImage();
    }
    const uchar* pixels = data + kRawPictureHeaderBytes;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    if (reinterpret_cast<std::uintptr_t>(pixels) % alignof(Word) == 0) {
        // Built over const bytes, the image detaches into its own copy before any write.
        return QImage(pixels, w, h, w * 4, QImage::Format_RGB32);
    }
    QImage copy(w, h, QImage::Format_RGB32);
    if (copy.isNull()) {
        return copy;  // out of memory
    }
    for (int y = 0; y < h; ++y) {
        std::memcpy(copy.scanLine(y), pixels + static_cast<qsizetype>(y) * w * 4,
                    static_cast<std::size_t>(w) * 4);
    }
    return copy;
}

}  // namespace kugidama
