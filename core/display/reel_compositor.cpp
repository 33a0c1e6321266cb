#include "core/display/reel_compositor.h"

#include <algorithm>
#include <cstring>

#include "core/records/frame_colours.h"

namespace kugidama {

namespace {

// The frame colours as the buffer holds them.
constexpr std::array<Pixel, kFrameColours.size()> kFramePixels = [] {
    std::array<Pixel, kFrameColours.size()> pixels{};
    for (std::size_t i = 0; i < kFrameColours.size(); ++i) {
        pixels[i] = RgbPixel(kFrameColours[i].red, kFrameColours[i].green, kFrameColours[i].blue);
    }
    return pixels;
}();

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

// The colour between the border and the windows.
Pixel FramePixel(const ReelScene& scene) noexcept {
    const bool framed = scene.kakuhenMode && scene.displayPhase != DisplayPhase::dpFever;
    return framed ? FrameColour(scene.color) : kBlackPixel;
}

// The strip row shown in a reel window's top row.
int TopStripRow(std::int32_t reelPos) noexcept {
    return (BottomStripRow(reelPos) - (kReelWindowSize - 1) + kReelStripHeight) % kReelStripHeight;
}

Pixel* TargetRow(Pixel* target, std::size_t bytesPerLine, int y) noexcept {
    return reinterpret_cast<Pixel*>(reinterpret_cast<unsigned char*>(target) +
                                    std::size_t(y) * bytesPerLine);
}

// The display's picture into memory of kDisplayHeight rows of kDisplayWidth pixels, each row
// `bytesPerLine` after the one before.
void ComposeReels(const ReelStrip& strip, const ReelScene& scene, Pixel* target,
                  std::size_t bytesPerLine) noexcept;
ColumnSpan ComposeReelChanges(const ReelStrip& strip, const ReelScene& scene,
                              const ReelScene& shown, Pixel* target,
                              std::size_t bytesPerLine) noexcept;

}  // namespace

void ReelStrip::CopyFrom(const Pixel* source, int width, int height,
                         std::size_t rowStride) noexcept {
    const int columns = source != nullptr ? std::clamp(width, 0, kReelStripWidth) : 0;
    const int rows = source != nullptr ? std::clamp(height, 0, kReelStripHeight) : 0;
    // A picture that covers the strip overwrites every pixel; only a smaller one leaves black.
    if (columns < kReelStripWidth || rows < kReelStripHeight) {
        Clear();
    }
    for (int y = 0; y < rows; ++y) {
        std::memcpy(pixels_.Row(y), source + std::size_t(y) * rowStride,
                    std::size_t(columns) * sizeof(Pixel));
    }
}

Pixel FrameColour(std::int32_t color) noexcept {
    if (color < 1 || color > static_cast<std::int32_t>(kFramePixels.size())) {
        return kBlackPixel;
    }
    return kFramePixels[static_cast<std::size_t>(color - 1)];
}

int BottomStripRow(std::int32_t reelPos) noexcept {
    // Reduce the position first: 8 x position could overflow for a wild value, and a negative
    // value must still land inside the strip.
    const int turnStep = ((reelPos % kPositionsPerTurn) + kPositionsPerTurn) % kPositionsPerTurn;
    return turnStep * kPixelRowsPerPosition;
}

void ComposeReels(const ReelStrip& strip, const ReelScene& scene, DisplayBuffer& buffer) noexcept {
    ComposeReels(strip, scene, buffer.pixels_.data(), buffer.pixels_.bytesPerLine());
}

namespace {

void ComposeReels(const ReelStrip& strip, const ReelScene& scene, Pixel* target,
                  std::size_t bytesPerLine) noexcept {
    const auto Row = [target, bytesPerLine](int y) { return TargetRow(target, bytesPerLine, y); };
    const PixelBuffer& rows = strip.pixels();
    const Pixel frame = FramePixel(scene);

    // Each window shows one or two blocks of consecutive strip rows, split where the strip wraps
    // round: from the row 143 above the bottom row to the strip's end, then on from row 0.
    std::array<int, 3> stripRow;  // the strip row for the window row being drawn
    for (std::size_t reel = 0; reel < stripRow.size(); ++reel) {
        stripRow[reel] = TopStripRow(scene.reelPos[reel]);
    }

    // Every pixel is written exactly once, row by row from left to right: border, frame, the
    // three windows' blocks, frame, border. The result equals filling black, then the frame,
    // then copying the windows over it, at a third of the memory traffic, and writing each row
    // front to back in one go is measurably faster than copying window after window.
    // The frame parts are copied from one prepared row. All copy lengths are taken from the
    // buffers at run time on purpose: for a length fixed at compile time GCC inlines the copy as
    // `rep movs` or a scalar loop, which costs several times the library memcpy on pieces this
    // short.
    std::array<Pixel, kDisplayWidth> frameRow;
    frameRow.fill(frame);
    frameRow.front() = kBlackPixel;
    frameRow.back() = kBlackPixel;
    const std::size_t windowRowBytes = rows.bytesPerLine();
    const std::size_t pixelBytes = windowRowBytes / kReelStripWidth;
    const std::size_t displayRowBytes = pixelBytes * kDisplayWidth;
    const std::size_t sideBytes = pixelBytes * kWindowsLeft;
    static_assert(kDisplayWidth - kWindowsRight == kWindowsLeft, "the windows sit centred");

    std::fill(Row(0), Row(0) + kDisplayWidth, kBlackPixel);
    for (int y = 1; y < kDisplayHeight - 1; ++y) {
        Pixel* row = Row(y);
        if (y < kReelWindowTop || y >= kWindowsBottom) {
            std::memcpy(row, frameRow.data(), displayRowBytes);
            continue;
        }
        std::memcpy(row, frameRow.data(), sideBytes);
        for (std::size_t reel = 0; reel < stripRow.size(); ++reel) {
            std::memcpy(row + kReelWindowLefts[reel], rows.Row(stripRow[reel]), windowRowBytes);
            if (++stripRow[reel] == kReelStripHeight) {
                stripRow[reel] = 0;
            }
        }
        std::memcpy(row + kWindowsRight, frameRow.data() + kWindowsRight, sideBytes);
    }
    std::fill(Row(kDisplayHeight - 1), Row(kDisplayHeight - 1) + kDisplayWidth, kBlackPixel);
}

}  // namespace

ColumnSpan ColumnSpan::United(ColumnSpan other) const noexcept {
    if (Empty()) {
        return other;
    }
    if (other.Empty()) {
        return *this;
    }
    return {std::min(left, other.left), std::max(right, other.right)};
}

ColumnSpan ChangedColumns(const ReelScene& scene, const ReelScene& shown) noexcept {
    if (FramePixel(scene) != FramePixel(shown)) {
        return {0, kDisplayWidth};
    }
    ColumnSpan changed;
    for (std::size_t reel = 0; reel < kReelWindowLefts.size(); ++reel) {
        if (TopStripRow(scene.reelPos[reel]) != TopStripRow(shown.reelPos[reel])) {
            const int left = kReelWindowLefts[reel];
            changed = changed.United({left, left + kReelWindowSize});
        }
    }
    return changed;
}

DisplayPieces PiecesOf(const ReelScene& scene) noexcept {
    DisplayPieces pieces;
    const int inner = kDisplayWidth - 2;
    pieces.Add({0, 0, kDisplayWidth, 1});
    pieces.Add({0, kDisplayHeight - 1, kDisplayWidth, 1});
    pieces.Add({0, 1, 1, kDisplayHeight - 2});
    pieces.Add({kDisplayWidth - 1, 1, 1, kDisplayHeight - 2});

    const Pixel frame = FramePixel(scene);
    pieces.Add({1, 1, inner, kReelWindowTop - 1, frame});
    pieces.Add({1, kWindowsBottom, inner, kDisplayHeight - 1 - kWindowsBottom, frame});
    pieces.Add({1, kReelWindowTop, kWindowsLeft - 1, kReelWindowSize, frame});
    pieces.Add(
        {kWindowsRight, kReelWindowTop, kDisplayWidth - 1 - kWindowsRight, kReelWindowSize, frame});

    for (std::size_t reel = 0; reel < kReelWindowLefts.size(); ++reel) {
        const int left = kReelWindowLefts[reel];
        const int top = TopStripRow(scene.reelPos[reel]);
        // Rows to the strip's end, then on from its first row.
        const int first = std::min(kReelWindowSize, kReelStripHeight - top);
        pieces.Add({left, kReelWindowTop, kReelWindowSize, first, kBlackPixel, top});
        if (first < kReelWindowSize) {
            pieces.Add({left, kReelWindowTop + first, kReelWindowSize, kReelWindowSize - first,
                        kBlackPixel, 0});
        }
    }
    return pieces;
}

ColumnSpan ComposeReelChanges(const ReelStrip& strip, const ReelScene& scene,
                              const ReelScene& shown, DisplayBuffer& buffer) noexcept {
    return ComposeReelChanges(strip, scene, shown, buffer.pixels_.data(),
                              buffer.pixels_.bytesPerLine());
}

namespace {

ColumnSpan ComposeReelChanges(const ReelStrip& strip, const ReelScene& scene,
                              const ReelScene& shown, Pixel* target,
                              std::size_t bytesPerLine) noexcept {
    if (FramePixel(scene) != FramePixel(shown)) {
        ComposeReels(strip, scene, target, bytesPerLine);
        return {0, kDisplayWidth};
    }
    const PixelBuffer& rows = strip.pixels();
    const std::size_t windowRowBytes = rows.bytesPerLine();
    ColumnSpan written;
    for (std::size_t reel = 0; reel < kReelWindowLefts.size(); ++reel) {
        int stripRow = TopStripRow(scene.reelPos[reel]);
        if (stripRow == TopStripRow(shown.reelPos[reel])) {
            continue;
        }
        const int left = kReelWindowLefts[reel];
        for (int y = kReelWindowTop; y < kWindowsBottom; ++y) {
            std::memcpy(TargetRow(target, bytesPerLine, y) + left, rows.Row(stripRow),
                        windowRowBytes);
            if (++stripRow == kReelStripHeight) {
                stripRow = 0;
            }
        }
        written = written.United({left, left + kReelWindowSize});
    }
    return written;
}

}  // namespace

}  // namespace kugidama
