/*
 * Draws a digit strip from tables instead of a font. Each bar is a list of horizontal pixel runs,
 * each digit a set of bits choosing bars, and PaintSegments turns both into pixels of one cell.
 * DrawDigitStrip blackens the strip first, then paints the ten digits in the lit ink and one more
 * zero in the unlit ink. The right-hand bars have no tables of their own, so editing a left-hand
 * one changes both sides.
 */
#include "art/digit_strip_drawing.h"

#include <array>
#include <cstdint>

namespace kugidama {

namespace {

// One run of lit pixels in a cell row.
struct SegmentRun {
    // Counted from the top of the cell, 0 to 20; both columns are inclusive and lie within 0 to
    // 14.
    int row;
    int first_column;
    int last_column;
};

// Segment bits in the usual order: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
enum SegmentBit : std::uint8_t {
    kTop = 1 << 0,
    kUpperRight = 1 << 1,
    kLowerRight = 1 << 2,
    kBottom = 1 << 3,
    kLowerLeft = 1 << 4,
    kUpperLeft = 1 << 5,
    kMiddle = 1 << 6,
};

// The bars taper by one pixel per row towards their ends, which gives the pointed ends of a real
// seven-segment display while keeping every segment exactly three pixels thick.
constexpr SegmentRun kTopRuns[] = {{0, 1, 13}, {1, 2, 12}, {2, 3, 11}};
constexpr SegmentRun kMiddleRuns[] = {{9, 3, 11}, {10, 2, 12}, {11, 3, 11}};
constexpr SegmentRun kBottomRuns[] = {{18, 3, 11}, {19, 2, 12}, {20, 1, 13}};
// The outer edge stays at column 0 while the inner edge slants, leaving a dark gap to the
// horizontal bars: row 2 lights column 0 here, and the top bar starts at column 3.
constexpr SegmentRun kUpperLeftRuns[] = {{2, 0, 0}, {3, 0, 1}, {4, 0, 2}, {5, 0, 2},
                                         {6, 0, 2}, {7, 0, 2}, {8, 0, 1}, {9, 0, 0}};
constexpr SegmentRun kLowerLeftRuns[] = {{11, 0, 0}, {12, 0, 1}, {13, 0, 2}, {14, 0, 2},
                                         {15, 0, 2}, {16, 0, 2}, {17, 0, 1}, {18, 0, 0}};

struct Segment {
    SegmentBit bit;
    const SegmentRun* runs;
    int run_count;
    bool mirrored;  // the right-hand bars are the left-hand ones reflected about column 7
};

// The run count is deduced from the table itself, so adding or removing a run needs no second
// edit. The segment keeps a pointer, so the table must have static storage.
template <std::size_t N>
constexpr Segment MakeSegment(SegmentBit bit, const SegmentRun (&runs)[N], bool mirrored) {
    return {bit, runs, static_cast<int>(N), mirrored};
}

constexpr std::array<Segment, 7> kSegments = {
    MakeSegment(kTop, kTopRuns, false),
    MakeSegment(kUpperRight, kUpperLeftRuns, true),
    MakeSegment(kLowerRight, kLowerLeftRuns, true),
    MakeSegment(kBottom, kBottomRuns, false),
    MakeSegment(kLowerLeft, kLowerLeftRuns, false),
    MakeSegment(kUpperLeft, kUpperLeftRuns, false),
    MakeSegment(kMiddle, kMiddleRuns, false),
};

// Indexed by the digit. Seven bits are in use, so every combination fits the byte.
constexpr std::array<std::uint8_t, 10> kDigitSegments = {
    kTop | kUpperRight | kLowerRight | kBottom | kLowerLeft | kUpperLeft,            // 0
    kUpperRight | kLowerRight,                                                       // 1
    kTop | kUpperRight | kMiddle | kLowerLeft | kBottom,                             // 2
    kTop | kUpperRight | kMiddle | kLowerRight | kBottom,                            // 3
    kUpperLeft | kMiddle | kUpperRight | kLowerRight,                                // 4
    kTop | kUpperLeft | kMiddle | kLowerRight | kBottom,                             // 5
    kTop | kUpperLeft | kMiddle | kLowerLeft | kLowerRight | kBottom,                // 6
    kTop | kUpperRight | kLowerRight,                                                // 7
    kTop | kUpperRight | kLowerRight | kBottom | kLowerLeft | kUpperLeft | kMiddle,  // 8
    kTop | kUpperRight | kLowerRight | kBottom | kUpperLeft | kMiddle,               // 9
};

// Sets only the pixels of the chosen bars and leaves the rest alone, so the background must be
// filled beforehand. The bars share no pixel, which makes their order irrelevant.
void PaintSegments(QImage& strip, int cell, std::uint8_t segments, QRgb ink) {
    const int top = cell * kDigitCellHeight;
    for (const Segment& segment : kSegments) {
        if ((segments & segment.bit) == 0) {
            continue;
        }
        for (int i = 0; i < segment.run_count; ++i) {
            const SegmentRun& run = segment.runs[i];
            for (int column = run.first_column; column <= run.last_column; ++column) {
                // Reflection maps 0 to 14 and leaves 7 in place: the run 0..2 becomes 14..12.
                const int x = segment.mirrored ? kDigitCellWidth - 1 - column : column;
                strip.setPixel(x, top + run.row, ink);
            }
        }
    }
}

}  // namespace

DigitInks DigitInksOf(DigitColour colour) {
    switch (colour) {
        case DigitColour::Red:
            return {qRgb(255, 0, 0), qRgb(128, 0, 0)};
        case DigitColour::Green:
            return {qRgb(0, 255, 0), qRgb(0, 128, 0)};
        case DigitColour::Yellow:
            return {qRgb(255, 255, 0), qRgb(128, 128, 0)};
    }
    // Reached only by a value outside the enumerators, which gets the red inks.
    return {qRgb(255, 0, 0), qRgb(128, 0, 0)};
}

QImage DrawDigitStrip(DigitColour colour) {
    const DigitInks inks = DigitInksOf(colour);
    QImage strip(kDigitCellWidth, kDigitCellHeight * kDigitCellCount, QImage::Format_RGB32);
    strip.fill(qRgb(0, 0, 0));
    for (int digit = 0; digit <= 9; ++digit) {
        PaintSegments(strip, digit, kDigitSegments[digit], inks.lit);
    }
    // The dim zero reuses the bars of digit 0, so it covers exactly the same pixels as a lit one.
    PaintSegments(strip, kUnlitZeroCell, kDigitSegments[0], inks.unlit);
    return strip;
}

}  // namespace kugidama
