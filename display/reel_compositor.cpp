#include "display/reel_compositor.h"

#include <algorithm>
#include <cstring>

namespace kugidama {

namespace {

constexpr std::array<Pixel, 10> kFrameColours = {
    RgbPixel(0, 128, 128),  // teal
    RgbPixel(128, 0, 128),  // purple
    RgbPixel(128, 128, 0),  // olive
    RgbPixel(0, 0, 128),    // navy
    RgbPixel(255, 0, 255),  // fuchsia
    RgbPixel(0, 255, 255),  // aqua
    RgbPixel(0, 0, 255),    // blue
    RgbPixel(0, 255, 0),    // lime
    RgbPixel(255, 255, 0),  // yellow
    RgbPixel(255, 0, 0),    // red
};

constexpr int kWindowsLeft = kReelWindowLefts.front();
constexpr int kWindowsRight = kReelWindowLefts.back() + kReelWindowSize;  // one past the last
constexpr int kWindowsBottom = kReelWindowTop + kReelWindowSize;          // one past the last

static_assert(kReelWindowLefts[1] == kReelWindowLefts[0] + kReelWindowSize &&
                  kReelWindowLefts[2] == kReelWindowLefts[1] + kReelWindowSize,
              "the three windows touch, so the band between them needs no fill");
static_assert(kReelStripWidth == kReelWindowSize, "a strip row fills a window row");
static_assert(kWindowsLeft > 1 && kWindowsRight < kDisplayWidth - 1 && kReelWindowTop > 1 &&
                  kWindowsBottom < kDisplayHeight - 1,
              "the windows lie inside the frame area");

// Copies `count` whole strip rows from `firstStripRow` on into one window column range.
// The row length is taken from the strip at run time on purpose: for a length fixed at compile
// time GCC inlines the copy as `rep movs`, which costs several times the library memcpy on rows
// this short.
void CopyStripRows(const PixelBuffer& strip, int firstStripRow, int count, PixelBuffer& display,
                   int left, int firstDisplayRow) noexcept {
    const std::size_t rowBytes = strip.bytesPerLine();
    for (int i = 0; i < count; ++i) {
        std::memcpy(display.Row(firstDisplayRow + i) + left, strip.Row(firstStripRow + i),
                    rowBytes);
    }
}

}  // namespace

void ReelStrip::CopyFrom(const Pixel* source, int width, int height,
                         std::size_t rowStride) noexcept {
    Clear();
    if (source == nullptr) {
        return;
    }
    const int columns = std::clamp(width, 0, kReelStripWidth);
    const int rows = std::clamp(height, 0, kReelStripHeight);
    for (int y = 0; y < rows; ++y) {
        std::memcpy(pixels_.Row(y), source + std::size_t(y) * rowStride,
                    std::size_t(columns) * sizeof(Pixel));
    }
}

Pixel FrameColour(std::int32_t color) noexcept {
    if (color < 1 || color > static_cast<std::int32_t>(kFrameColours.size())) {
        return kBlackPixel;
    }
    return kFrameColours[static_cast<std::size_t>(color - 1)];
}

int BottomStripRow(std::int32_t reelPos) noexcept {
    // Reduce the position first: 8 x position could overflow for a wild value, and a negative
    // value must still land inside the strip.
    const int turnStep = ((reelPos % kReelStepsPerTurn) + kReelStepsPerTurn) % kReelStepsPerTurn;
    return turnStep * kRowsPerReelStep;
}

void ComposeReels(const ReelStrip& strip, const ReelScene& scene, DisplayBuffer& buffer) noexcept {
    PixelBuffer& display = buffer.pixels_;
    const PixelBuffer& rows = strip.pixels();
    const bool framed = scene.kakuhenMode && scene.displayPhase != DisplayPhase::dpFever;
    const Pixel frame = framed ? FrameColour(scene.color) : kBlackPixel;

    // Every pixel is written exactly once: the border and frame around the windows here, the
    // windows below. The result is the same as filling black, then the frame, then copying the
    // windows over it, at a third of the memory traffic. The rows around the windows are copied
    // from one prepared row, as the library memcpy moves them much faster than a per-pixel fill
    // loop.
    std::array<Pixel, kDisplayWidth> frameRow;
    frameRow.fill(frame);
    frameRow.front() = kBlackPixel;
    frameRow.back() = kBlackPixel;
    const std::size_t displayRowBytes = display.bytesPerLine();  // run time: see CopyStripRows

    std::fill(display.Row(0), display.Row(0) + kDisplayWidth, kBlackPixel);
    for (int y = 1; y < kDisplayHeight - 1; ++y) {
        Pixel* row = display.Row(y);
        if (y >= kReelWindowTop && y < kWindowsBottom) {
            // A short fixed-length fill here, not memcpy: see CopyStripRows.
            std::fill_n(row, kWindowsLeft, frame);
            std::fill_n(row + kWindowsRight, kDisplayWidth - kWindowsRight, frame);
            row[0] = kBlackPixel;
            row[kDisplayWidth - 1] = kBlackPixel;
        } else {
            std::memcpy(row, frameRow.data(), displayRowBytes);
        }
    }
    std::fill(display.Row(kDisplayHeight - 1), display.Row(kDisplayHeight - 1) + kDisplayWidth,
              kBlackPixel);

    for (std::size_t reel = 0; reel < kReelWindowLefts.size(); ++reel) {
        const int left = kReelWindowLefts[reel];
        // The window's top row shows the strip row 143 above its bottom row, wrapping round.
        const int topRow =
            (BottomStripRow(scene.reelPos[reel]) - (kReelWindowSize - 1) + kReelStripHeight) %
            kReelStripHeight;
        const int beforeWrap = std::min(kReelWindowSize, kReelStripHeight - topRow);
        CopyStripRows(rows, topRow, beforeWrap, display, left, kReelWindowTop);
        CopyStripRows(rows, 0, kReelWindowSize - beforeWrap, display, left,
                      kReelWindowTop + beforeWrap);
    }
}

}  // namespace kugidama
