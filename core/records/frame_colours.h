// The ten colours of the frame the display shows while the probability-change mode is on, one for
// each value 1..10 of the `color` setting. The compositor draws the frame in them and the settings
// dialog shows its choices in them, so the two always agree. Standard library only.
#pragma once

#include <array>
#include <cstdint>

namespace kugidama {

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Index 0 is `color` 1.
inline constexpr std::array<RgbColour, 10> kFrameColours{{
    {0, 128, 128},  // teal
    {128, 0, 128},  // purple
    {128, 128, 0},  // olive
    {0, 0, 128},    // navy
    {255, 0, 255},  // fuchsia
    {0, 255, 255},  // aqua
    {0, 0, 255},    // blue
    {0, 255, 0},    // lime
    {255, 255, 0},  // yellow
    {255, 0, 0},    // red
}};

}  // namespace kugidama
