// How the current spin stands, as far as the display cares: whether it drifts, stands centred, or
// flashes without the probability-change frame.
#pragma once

#include <cstdint>

namespace kugidama {

enum class DisplayPhase : std::uint8_t {
    dpIdle = 0,
    dpSpinning = 1,
    dpReach = 2,
    dpFever = 3,
};

}  // namespace kugidama
