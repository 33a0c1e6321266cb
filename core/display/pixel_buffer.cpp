#include "core/display/pixel_buffer.h"

#include <algorithm>

namespace kugidama {

void PixelBuffer::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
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

}  // namespace kugidama
