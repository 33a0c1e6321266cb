// The centre display: three reel windows side by side in a 480 x 184 picture, each showing a
// 144-row slice of the theme's symbol strip, with a coloured frame around them while the
// probability-change mode is on. Standard library only; the window draws the finished buffer as it
// is (see display/pixel_buffer_image.h for the Qt view over it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/display/pixel_buffer.h"
#include "core/engine/display_drift.h"  // kDisplayWidth, kDisplayHeight: 480 x 184
#include "core/engine/display_phase.h"
#include "core/records/reel_geometry.h"

namespace kugidama {

inline constexpr int kReelStripWidth = kSymbolCellPixels;
inline constexpr int kReelStripHeight = kStripPixelRows;  // twelve 144 x 144 cells

inline constexpr int kReelWindowSize = kSymbolCellPixels;
inline constexpr int kReelWindowTop = 22;
inline constexpr std::array<int, 3> kReelWindowLefts = {24, 168, 312};  // left, middle, right

// The theme's symbol strip, 144 x 1728: cell k (from the top) holds symbol 11 - k. Filled once at
// start-up and only read afterwards.
class ReelStrip {
  public:
    ReelStrip() : pixels_(kReelStripWidth, kReelStripHeight) {}

    // Black all over: what the reels show when no theme is chosen.
    void Clear() noexcept { pixels_.Fill(kBlackPixel); }

    // Copies a picture in, pixel for pixel, from the top-left corner. `rowStride` counts pixels
    // from one source row to the next. Parts of the strip the picture does not cover turn black;
    // parts of the picture beyond the strip are ignored.
    void CopyFrom(const Pixel* source, int width, int height, std::size_t rowStride) noexcept;

    const PixelBuffer& pixels() const noexcept { return pixels_; }

  private:
    PixelBuffer pixels_;
};

// Everything of the game's state that decides the composed picture.
struct ReelScene {
    std::array<std::int32_t, 3> reelPos{};  // left, middle, right; 0..216, 216 the same as 0
    bool kakuhenMode = false;
    DisplayPhase displayPhase = DisplayPhase::dpIdle;
    std::int32_t color = 0;  // the frame colour setting, 1..10; anything else draws no frame

    friend bool operator==(const ReelScene&, const ReelScene&) = default;
};

// The display columns `left` to `right - 1` (none when they are equal).
struct ColumnSpan {
    int left = 0;
    int right = 0;

    bool Empty() const noexcept { return left >= right; }
    // The smallest span holding both.
    ColumnSpan United(ColumnSpan other) const noexcept;

    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

// The composed display, 480 x 184. Redrawn whole by ComposeReels and drawn on the window once per
// tick.
class DisplayBuffer {
  public:
    DisplayBuffer() : pixels_(kDisplayWidth, kDisplayHeight) {}

    // All black; the big-hit flash blanks the display this way.
    void Clear() noexcept { pixels_.Fill(kBlackPixel); }

    const PixelBuffer& pixels() const noexcept { return pixels_; }

  private:
    friend void ComposeReels(const ReelStrip&, const ReelScene&, DisplayBuffer&) noexcept;
    friend ColumnSpan ComposeReelChanges(const ReelStrip&, const ReelScene&, const ReelScene&,
                                         DisplayBuffer&) noexcept;
    PixelBuffer pixels_;
};

// The frame colour for the `color` setting: teal, purple, olive, navy, fuchsia, aqua, blue, lime,
// yellow, red for 1..10; black for any other value.
Pixel FrameColour(std::int32_t color) noexcept;

// The strip row shown in a reel window's bottom row for a position: 8 x position modulo 1728, so
// 216 (and any whole number of turns) gives 0.
int BottomStripRow(std::int32_t reelPos) noexcept;

// Redraws the whole display: the outermost one-pixel border black; inside it the frame colour
// while the probability-change mode is on and the big-hit flash is not running, black otherwise;
// then the three reel windows, each showing strip rows BottomStripRow - 143 .. BottomStripRow
// (wrapping round the strip) from its top row to its bottom row.
void ComposeReels(const ReelStrip& strip, const ReelScene& scene, DisplayBuffer& buffer) noexcept;

// Turns a display that holds the picture of `shown` into the picture of `scene`, writing only what
// differs: the windows of the reels that moved, or everything when the frame's colour changed.
// Reels stand still for much of a spin, and a reel that stands needs no new pixels. Gives the
// columns it wrote.
ColumnSpan ComposeReelChanges(const ReelStrip& strip, const ReelScene& scene,
                              const ReelScene& shown, DisplayBuffer& buffer) noexcept;

// The columns whose pixels differ between the pictures of `shown` and `scene`: the windows of the
// reels that moved, or all of them when the frame's colour changed.
ColumnSpan ChangedColumns(const ReelScene& scene, const ReelScene& shown) noexcept;

// One piece of the display's picture, in the display's coordinates: a rectangle of one colour, or
// a block of consecutive strip rows in a reel window (all 144 columns of the strip, from
// `stripRow` down).
struct DisplayPiece {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Pixel colour = kBlackPixel;  // a fill's colour
    int stripRow = -1;           // a strip block's first row; -1 for a fill

    bool IsFill() const noexcept { return stripRow < 0; }
};

// The picture ComposeReels makes, as pieces that cover it once: the border, the frame around the
// windows, and each window's one or two strip blocks (two where the strip wraps round). A drawing
// surface that holds the strip itself (a display server) draws the display from these without a
// copy of the picture.
class DisplayPieces {
  public:
    static constexpr std::size_t kMostPieces = 14;  // 4 border, 4 frame, 2 per window

    const DisplayPiece* begin() const noexcept { return pieces_.data(); }
    const DisplayPiece* end() const noexcept { return pieces_.data() + count_; }
    std::size_t size() const noexcept { return count_; }

  private:
    friend DisplayPieces PiecesOf(const ReelScene& scene) noexcept;
    void Add(const DisplayPiece& piece) noexcept { pieces_[count_++] = piece; }

    std::array<DisplayPiece, kMostPieces> pieces_{};
    std::size_t count_ = 0;
};

DisplayPieces PiecesOf(const ReelScene& scene) noexcept;

}  // namespace kugidama
