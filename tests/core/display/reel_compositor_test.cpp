#include "core/display/reel_compositor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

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

TEST_F(ComposeReelsTest, ChangesOnlyGiveTheWholePictureOfTheNewScene) {
    constexpr int kLeft = 24, kMiddle = 168, kRight = 312, kEnd = 456;
    const ReelScene start{{198, 180, 162}, true, DisplayPhase::dpSpinning, 3};
    const auto with = [&start](std::array<std::int32_t, 3> reelPos, bool kakuhenMode,
                               DisplayPhase phase, std::int32_t color) {
        ReelScene scene = start;
        scene.reelPos = reelPos;
        scene.kakuhenMode = kakuhenMode;
        scene.displayPhase = phase;
        scene.color = color;
        return scene;
    };
    struct Case {
        const char* name;
        ReelScene scene;
        ColumnSpan written;
    };
    const Case cases[] = {
        {"nothing moved", start, {}},
        {"a full turn shows the same rows",
         with({198 + 216, 180, 162 - 216}, true, DisplayPhase::dpSpinning, 3),
         {}},
        {"the phase alone keeps the frame",
         with({198, 180, 162}, true, DisplayPhase::dpReach, 3),
         {}},
        {"left reel", with({199, 180, 162}, true, DisplayPhase::dpSpinning, 3), {kLeft, kMiddle}},
        {"middle reel", with({198, 0, 162}, true, DisplayPhase::dpSpinning, 3), {kMiddle, kRight}},
        {"right reel, wrapping in its window",
         with({198, 180, 17}, true, DisplayPhase::dpSpinning, 3),
         {kRight, kEnd}},
        {"left and right", with({1, 180, 2}, true, DisplayPhase::dpSpinning, 3), {kLeft, kEnd}},
        {"all three", with({1, 2, 3}, true, DisplayPhase::dpSpinning, 3), {kLeft, kEnd}},
        {"frame colour",
         with({198, 180, 162}, true, DisplayPhase::dpSpinning, 4),
         {0, kDisplayWidth}},
        {"frame gone in the flash",
         with({198, 180, 162}, true, DisplayPhase::dpFever, 3),
         {0, kDisplayWidth}},
        {"frame gone with the mode",
         with({198, 180, 50}, false, DisplayPhase::dpSpinning, 3),
         {0, kDisplayWidth}},
    };
    for (const Case& c : cases) {
        ComposeReels(strip_, start, buffer_);
        const ColumnSpan written = ComposeReelChanges(strip_, c.scene, start, buffer_);
        DisplayBuffer whole;
        ComposeReels(strip_, c.scene, whole);
        EXPECT_EQ(buffer_.pixels(), whole.pixels()) << c.name;
        EXPECT_EQ(written, c.written)
            << c.name << ": columns " << written.left << ".." << written.right;
        EXPECT_EQ(ChangedColumns(c.scene, start), c.written) << c.name;
    }
}

// A display server holds the strip and draws the display from its pieces: they must give the
// composed picture exactly, each pixel drawn once, also where a window's rows wrap round the strip.
TEST_F(ComposeReelsTest, PiecesDrawTheComposedPictureOnce) {
    const ReelScene scenes[] = {
        {{0, 0, 0}, false, DisplayPhase::dpIdle, 3},         // every window wraps: 143 + 1 rows
        {{17, 18, 100}, true, DisplayPhase::dpSpinning, 5},  // 7 + 137 rows, then none wraps
        {{216, 1, 215}, true, DisplayPhase::dpFever, 10},    // the flash: no frame
        {{200, 90, 3}, true, DisplayPhase::dpReach, 0},      // no colour chosen: no frame
    };
    for (const ReelScene& scene : scenes) {
        const std::string name = std::to_string(scene.reelPos[0]) + "/" +
                                 std::to_string(scene.reelPos[1]) + "/" +
                                 std::to_string(scene.reelPos[2]);
        PixelBuffer drawn(kDisplayWidth, kDisplayHeight);
        drawn.Fill(0xFF123456u);
        std::vector<int> times(std::size_t(kDisplayWidth) * kDisplayHeight, 0);
        for (const DisplayPiece& piece : PiecesOf(scene)) {
            ASSERT_GE(piece.left, 0) << name;
            ASSERT_GE(piece.top, 0) << name;
            ASSERT_LE(piece.left + piece.width, kDisplayWidth) << name;
            ASSERT_LE(piece.top + piece.height, kDisplayHeight) << name;
            ASSERT_TRUE(piece.IsFill() || piece.width == kReelStripWidth) << name;
            ASSERT_LE(piece.stripRow + piece.height, kReelStripHeight) << name;
            for (int y = 0; y < piece.height; ++y) {
                for (int x = 0; x < piece.width; ++x) {
                    const Pixel pixel =
                        piece.IsFill() ? piece.colour : strip_.pixels().Row(piece.stripRow + y)[x];
                    drawn.Row(piece.top + y)[piece.left + x] = pixel;
                    ++times[std::size_t(piece.top + y) * kDisplayWidth +
                            std::size_t(piece.left + x)];
                }
            }
        }
        ComposeReels(strip_, scene, buffer_);
        EXPECT_EQ(drawn, buffer_.pixels()) << name;
        EXPECT_EQ(std::count(times.begin(), times.end(), 1), std::ssize(times)) << name;
    }
}

TEST(ColumnSpanTest, UnitedCoversBothAndIgnoresAnEmptySpan) {
    struct Case {
        ColumnSpan a, b, united;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{24, 168}, {}, {24, 168}},
        {{}, {312, 456}, {312, 456}},
        {{24, 168}, {312, 456}, {24, 456}},
        {{168, 312}, {0, 480}, {0, 480}},
        // An empty span somewhere far off does not widen the other.
        {{5, 5}, {168, 312}, {168, 312}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.United(c.b), c.united)
            << c.a.left << ".." << c.a.right << " + " << c.b.left << ".." << c.b.right;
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
