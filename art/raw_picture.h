// The raw picture: what a PNG of the program's becomes at build time when the program needs its
// pixels at once, with nothing to decode. Two 32-bit words, width and height, then `height` rows
// of `width` 0xFFRRGGBB pixels, top row first, no padding; everything in the byte order of the
// machine that builds and runs the program (the two are one here).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

namespace kugidama {

inline constexpr qsizetype kRawPictureHeaderBytes = 8;
// The widest and tallest raw picture; the program's are at most 1728 pixels either way.
inline constexpr int kRawPictureMaxSide = 16384;

// The raw picture of an image, converted to Format_RGB32 first if it is not. Empty for a null
// image or one beyond kRawPictureMaxSide.
QByteArray RawPictureBytes(const QImage& image);

// A Format_RGB32 image of the raw picture in `size` bytes at `data`. Where the pixels lie on a
// 4-byte boundary the image reads them in place, and the bytes must outlive it and every shallow
// copy of it (embedded resources do); elsewhere it holds a copy. A null image when the bytes are
// not one whole raw picture.
QImage RawPictureImage(const uchar* data, qsizetype size);

}  // namespace kugidama
