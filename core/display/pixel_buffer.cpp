/*
 * Keeps the two sides and the pixel vector in step, and clips copies to the overlap of both
 * pictures.
 */
#include "core/display/pixel_buffer.h"

#include <algorithm>
#include <cstring>

namespace kugidama {

void PixelBuffer::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // One zero side clears both, so 5 x 0 equals a default picture.
    if (width_ == 0 || height_ == 0) {
        width_ = height_ = 0;
    }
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

void CopyPicture(const PixelBuffer& source, PixelBuffer& target, int left, int top) noexcept {
    // With left = -3, source column 3 lands on target column 0.
    const int fromX = std::max(0, -left);
    const int toX = std::min(source.width(), target.width() - left);
    const int fromY = std::max(0, -top);
    const int toY = std::min(source.height(), target.height() - top);
    // A negative column count would become a huge size in memcpy; an empty row range just skips
    // the loop.
    if (fromX >= toX) {
        return;
    }
    for (int y = fromY; y < toY; ++y) {
        std::memcpy(target.Row(top + y) + left + fromX, source.Row(y) + fromX,
                    std::size_t(toX - fromX) * sizeof(Pixel));
    }
}

}  // namespace kugidama
