// The core's pictures as GDI takes them: 32-bit pixels, top row first, rows without padding, which
// is the layout of a top-down 32-bit DIB, so a picture goes to GDI as it lies in memory.
#pragma once

#include <windows.h>

namespace kugidama::win {

// The header of a top-down 32-bit DIB of `width` x `height` pixels.
inline BITMAPINFO TopDownBitmapInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace kugidama::win
