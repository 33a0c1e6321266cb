// The information panel addresses the digit strips by pixel offsets and shows them unscaled, so
// every pixel of every cell is checked here against a drawing of the segments.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <array>
#include <string_view>

#include "art/art_pictures.h"

namespace kugidama {
namespace {

// Which segment each pixel of a 15 x 21 cell belongs to: a top, b upper right, c lower right,
// d bottom, e lower left, f upper left, g middle.
constexpr std::array<std::string_view, 21> kSegmentMap = {
    ".aaaaaaaaaaaaa.",  //
    "..aaaaaaaaaaa..",  //
    "f..aaaaaaaaa..b",  //
    "ff...........bb",  //
    "fff.........bbb",  //
    "fff.........bbb",  //
    "fff.........bbb",  //
    "fff.........bbb",  //
    "ff...........bb",  //
    "f..ggggggggg..b",  //
    "..ggggggggggg..",  //
    "e..ggggggggg..c",  //
    "ee...........cc",  //
    "eee.........ccc",  //
    "eee.........ccc",  //
    "eee.........ccc",  //
    "eee.........ccc",  //
    "ee...........cc",  //
    "e..ddddddddd..c",  //
    "..ddddddddddd..",  //
    ".ddddddddddddd.",  //
};

// The segments lit in cells 0..9; cell 10 shows the zero's segments in the unlit colour.
constexpr std::array<std::string_view, 11> kCellSegments = {
    "abcdef", "bc",  "abdeg",   "abcdg",  "bcfg",   "acdfg",
    "acdefg", "abc", "abcdefg", "abcdfg", "abcdef",
};

struct StripCase {
    DigitColour colour;
    const char* name;
    QRgb lit;
    QRgb unlit;
};

constexpr StripCase kStrips[] = {
    {DigitColour::Red, "red", qRgb(255, 0, 0), qRgb(128, 0, 0)},
    {DigitColour::Green, "green", qRgb(0, 255, 0), qRgb(0, 128, 0)},
    {DigitColour::Yellow, "yellow", qRgb(255, 255, 0), qRgb(128, 128, 0)},
};

TEST(DigitStrip, EveryPixelOfEveryCellMatchesTheSegmentDrawing) {
    for (const StripCase& strip_case : kStrips) {
        SCOPED_TRACE(strip_case.name);
        const QImage strip = DigitStripPicture(strip_case.colour);
        ASSERT_EQ(strip.size(), QSize(15, 231));
        for (int cell = 0; cell < 11; ++cell) {
            const QRgb ink = cell == 10 ? strip_case.unlit : strip_case.lit;
            for (int row = 0; row < 21; ++row) {
                for (int column = 0; column < 15; ++column) {
                    const char segment = kSegmentMap[row][column];
                    const bool on = segment != '.' &&
                                    kCellSegments[cell].find(segment) != std::string_view::npos;
                    const QRgb expected = on ? ink : qRgb(0, 0, 0);
                    const QRgb actual = strip.pixel(column, cell * 21 + row) | 0xff000000u;
                    ASSERT_EQ(QString::number(actual, 16), QString::number(expected, 16))
                        << "cell " << cell << " row " << row << " column " << column;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kugidama
