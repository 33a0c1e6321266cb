/*
 * Holds the pixels in one array whose size Resize sets; PixelAt and FillRect check against that
 * size before touching a row.
 */
#include "display/pixel_buffer.h"

#include <algorithm>

namespace kugidama {

void PixelBuffer::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One empty side empties both: 5 by 0 becomes 0 by 0, and PixelAt then answers black
    // everywhere.
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
    }
    // Overwrites old pixels too, even when the size is unchanged.
    pixels_.assign(std::size_t(width_) * std::size_t(height_), kBlackPixel);
}

Pixel PixelBuffer::PixelAt(int x, int y) const noexcept {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return kBlackPixel;
    }
    return Row(y)[x];
}

void PixelBuffer::Fill(Pixel colour) noexcept {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void PixelBuffer::FillRect(int left, int top, int width, int height, Pixel colour) noexcept {
    // Clip in 64 bits so that huge rectangles cannot overflow.
    const long long x0 = std::max<long long>(left, 0);
    const long long y0 = std::max<long long>(top, 0);
    // Left -5 with width 8 gives x0 = 0 and x1 = 3.
    const long long x1 = std::min<long long>(static_cast<long long>(left) + width, width_);
    const long long y1 = std::min<long long>(static_cast<long long>(top) + height, height_);
    // Also catches negative sizes, which would hand std::fill a reversed range.
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    for (long long y = y0; y < y1; ++y) {
        Pixel* row = Row(static_cast<int>(y));
        std::fill(row + x0, row + x1, colour);
    }
}

}  // namespace kugidama
