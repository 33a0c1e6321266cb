// A plain picture in memory: 32-bit pixels 0xFFRRGGBB, rows top to bottom with no padding between
// them. That is exactly the layout of QImage::Format_RGB32 with bytesPerLine = 4 * width, so the
// window can wrap the same memory in a QImage and draw it without a copy, while everything that
// composes into it stays free of Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kugidama {

using Pixel = std::uint32_t;

inline constexpr Pixel kBlackPixel = 0xFF000000u;

constexpr Pixel RgbPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xFF000000u | (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}

class PixelBuffer {
  public:
    PixelBuffer() = default;
    // A black picture; a negative size counts as 0.
    PixelBuffer(int width, int height) { Resize(width, height); }

    // Gives the picture a new size; all of it is black afterwards. Row pointers and QImage views
    // taken before are no longer valid.
    void Resize(int width, int height);

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    std::size_t bytesPerLine() const noexcept { return std::size_t(width_) * sizeof(Pixel); }
    bool empty() const noexcept { return pixels_.empty(); }

    Pixel* data() noexcept { return pixels_.data(); }
    const Pixel* data() const noexcept { return pixels_.data(); }
    // y must lie in 0..height() - 1.
    Pixel* Row(int y) noexcept { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const Pixel* Row(int y) const noexcept {
        return pixels_.data() + std::size_t(y) * std::size_t(width_);
    }
    // Checked access for the rare single pixel; out of range gives black.
    Pixel PixelAt(int x, int y) const noexcept;

    void Fill(Pixel colour) noexcept;

    friend bool operator==(const PixelBuffer&, const PixelBuffer&) = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

// Copies all of `source` into `target` with its top-left corner at (left, top) of `target`; what
// falls outside `target` is left out.
void CopyPicture(const PixelBuffer& source, PixelBuffer& target, int left, int top) noexcept;

}  // namespace kugidama
