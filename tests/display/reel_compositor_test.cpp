#include "display/reel_compositor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace kugidama {
namespace {

// Every strip pixel names its own row and column, so a window showing the wrong rows, or the
// right rows shifted sideways, cannot go unnoticed. The red channel 0x40..0x46 keeps these values
// apart from black and from every frame colour.
Pixel StripPixel(int x, int row) {
    return 0xFF400000u | (static_cast<Pixel>(row) << 8) | static_cast<Pixel>(x);
}

ReelStrip TellTaleStrip() {
    PixelBuffer source(kReelStripWidth, kReelStripHeight);
    for (int y = 0; y < kReelStripHeight; ++y) {
        for (int x = 0; x < kReelStripWidth; ++x) {
            source.Row(y)[x] = StripPixel(x, y);
        }
    }
    ReelStrip strip;
    strip.CopyFrom(source.data(), source.width(), source.height(),
                   static_cast<std::size_t>(source.width()));
    return strip;
}

struct Expected {
    Pixel frame;                       // colour of the frame area outside the windows
    std::array<int, 3> windowTopRows;  // strip row shown in each window's top row
};

// Checks every pixel of the display, so stale pixels from an earlier picture show up too.
// Returns the first difference, or an empty string.
std::string FirstDifference(const DisplayBuffer& buffer, const Expected& expected) {
    const PixelBuffer& pixels = buffer.pixels();
    if (pixels.width() != kDisplayWidth || pixels.height() != kDisplayHeight) {
        return "wrong size";
    }
    for (int y = 0; y < kDisplayHeight; ++y) {
        for (int x = 0; x < kDisplayWidth; ++x) {
            Pixel want = expected.frame;
            if (x == 0 || y == 0 || x == kDisplayWidth - 1 || y == kDisplayHeight - 1) {
                want = kBlackPixel;
            } else if (y >= 22 && y <= 165 && x >= 24 && x <= 455) {
                const int reel = (x - 24) / 144;
                const int row = (expected.windowTopRows[reel] + (y - 22)) % kReelStripHeight;
                want = StripPixel((x - 24) % 144, row);
            }
            const Pixel got = pixels.Row(y)[x];
            if (got != want) {
                char text[96];
                std::snprintf(text, sizeof text, "pixel (%d, %d) is %08X, expected %08X", x, y, got,
                              want);
                return text;
            }
        }
    }
    return {};
}

class ComposeReelsTest : public testing::Test {
  protected:
    const ReelStrip strip_ = TellTaleStrip();
    DisplayBuffer buffer_;
};

TEST_F(ComposeReelsTest, WindowsShowTheRowsOfTheirPositions) {
    struct Case {
        std::array<std::int32_t, 3> reelPos;
        std::array<int, 3> topRows;
    };
    const Case cases[] = {
        // Position 0: rows 1585..1727, then row 0 at the bottom. 216 is the same turn.
        {{0, 216, 0}, {1585, 1585, 1585}},
        // The start-up positions: symbols 1, 2, 3 with the first row of the cell below.
        {{198, 180, 162}, {1441, 1297, 1153}},
        // Wrap inside the window: rows 1721..1727 then 0..136; one step later no wrap at all.
        {{17, 18, 1}, {1721, 1, 1593}},
        {{215, 108, 54}, {1577, 721, 289}},
        // Values that never occur in play still land inside the strip.
        {{-1, 432, 2160 + 18}, {1577, 1585, 1}},
    };
    for (const Case& c : cases) {
        ComposeReels(strip_, ReelScene{c.reelPos, false, DisplayPhase::dpSpinning, 1}, buffer_);
        EXPECT_EQ(FirstDifference(buffer_, {kBlackPixel, c.topRows}), "")
            << "positions " << c.reelPos[0] << ", " << c.reelPos[1] << ", " << c.reelPos[2];
    }
}

TEST_F(ComposeReelsTest, PositionsZeroAndFullTurnComposeAlike) {
    DisplayBuffer atZero;
    ComposeReels(strip_, ReelScene{{0, 0, 0}, true, DisplayPhase::dpIdle, 4}, atZero);
    ComposeReels(strip_, ReelScene{{216, 216, 216}, true, DisplayPhase::dpIdle, 4}, buffer_);
    EXPECT_EQ(atZero.pixels(), buffer_.pixels());
    // Window row 142 (display row 164) ends the strip, the bottom row starts it again.
    EXPECT_EQ(buffer_.pixels().PixelAt(24, 22), StripPixel(0, 1585));
    EXPECT_EQ(buffer_.pixels().PixelAt(24 + 143, 164), StripPixel(143, 1727));
    EXPECT_EQ(buffer_.pixels().PixelAt(168, 165), StripPixel(0, 0));
}

TEST_F(ComposeReelsTest, FrameColourFollowsTheColorSetting) {
    struct Case {
        std::int32_t color;
        Pixel frame;
    };
    const Case cases[] = {
        {1, 0xFF008080u},  {2, 0xFF800080u},   {3, 0xFF808000u},          {4, 0xFF000080u},
        {5, 0xFFFF00FFu},  {6, 0xFF00FFFFu},   {7, 0xFF0000FFu},          {8, 0xFF00FF00u},
        {9, 0xFFFFFF00u},  {10, 0xFFFF0000u},  {0, kBlackPixel},          {11, kBlackPixel},
        {-1, kBlackPixel}, {256, kBlackPixel}, {2147483647, kBlackPixel},
    };
    for (const Case& c : cases) {
        ComposeReels(strip_, ReelScene{{198, 180, 162}, true, DisplayPhase::dpIdle, c.color},
                     buffer_);
        EXPECT_EQ(FirstDifference(buffer_, {c.frame, {1441, 1297, 1153}}), "")
            << "color " << c.color;
        EXPECT_EQ(FrameColour(c.color), c.frame) << "color " << c.color;
    }
}

TEST_F(ComposeReelsTest, FrameOnlyInProbabilityChangeModeOutsideTheFlash) {
    struct Case {
        bool kakuhenMode;
        DisplayPhase phase;
        bool framed;
    };
    const Case cases[] = {
        {true, DisplayPhase::dpIdle, true},    {true, DisplayPhase::dpSpinning, true},
        {true, DisplayPhase::dpReach, true},   {true, DisplayPhase::dpFever, false},
        {false, DisplayPhase::dpIdle, false},  {false, DisplayPhase::dpSpinning, false},
        {false, DisplayPhase::dpReach, false}, {false, DisplayPhase::dpFever, false},
    };
    // Each case composes over the picture of the one before, so a frame left behind shows.
    for (const Case& c : cases) {
        ComposeReels(strip_, ReelScene{{0, 0, 0}, c.kakuhenMode, c.phase, 10}, buffer_);
        const Pixel frame = c.framed ? 0xFFFF0000u : kBlackPixel;
        EXPECT_EQ(FirstDifference(buffer_, {frame, {1585, 1585, 1585}}), "")
            << "mode " << c.kakuhenMode << ", phase " << static_cast<int>(c.phase);
    }
}

TEST(ReelStripTest, CopyFromFillsWhatThePictureDoesNotCover) {
    // A picture smaller than the strip, laid out with padding at each row's end.
    constexpr int kWidth = 100, kHeight = 50, kStride = 128;
    std::vector<Pixel> picture(kStride * kHeight, 0xFF123456u);
    ReelStrip strip = TellTaleStrip();
    strip.CopyFrom(picture.data(), kWidth, kHeight, kStride);
    const PixelBuffer& pixels = strip.pixels();
    EXPECT_EQ(pixels.PixelAt(0, 0), 0xFF123456u);
    EXPECT_EQ(pixels.PixelAt(99, 49), 0xFF123456u);
    EXPECT_EQ(pixels.PixelAt(100, 0), kBlackPixel);
    EXPECT_EQ(pixels.PixelAt(0, 50), kBlackPixel);
    EXPECT_EQ(pixels.PixelAt(143, 1727), kBlackPixel);

    strip.CopyFrom(nullptr, kReelStripWidth, kReelStripHeight, kReelStripWidth);
    EXPECT_EQ(strip.pixels(), PixelBuffer(kReelStripWidth, kReelStripHeight));
}

}  // namespace
}  // namespace kugidama
