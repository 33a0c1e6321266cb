// The display's slow diagonal drift over the black screen between spins. Plain arithmetic on
// window coordinates; the pictures themselves are drawn elsewhere.
#pragma once

#include <cstdint>

namespace kugidama {

struct EngineState;

// Size of the composed display in pixels.
inline constexpr std::int32_t kDisplayWidth = 480;
inline constexpr std::int32_t kDisplayHeight = 184;

struct ScreenPoint {
    std::int32_t left = 0;
    std::int32_t top = 0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Per-tick step of the drift; each component is +1 or -1.
struct DriftStep {
    std::int32_t dx = +1;
    std::int32_t dy = +1;

    friend bool operator==(const DriftStep&, const DriftStep&) = default;
};

// The centred place of the display on a screen of the given size. Negative on a screen smaller
// than the display.
ScreenPoint HomeOriginFor(std::int32_t screenWidth, std::int32_t screenHeight);

// One tick of drift, run by the tick handler before StepSpin. Moves DisplayOrigin by DisplayDrift
// while DisplayPhase is dpIdle or dpSpinning, and turns the drift on the tick the display touches a
// screen edge. In dpReach and dpFever the display stands still.
void DriftDisplay(EngineState& state);

// The screen changed size under the running display: its home becomes the centre of the new
// screen. A display that stands at home (a reach and a big hit's flash keep it there) goes to the
// new home; a drifting one keeps its place as far as the new screen holds it whole, else it is
// brought back within the edges it would stand beyond.
void FitDisplayToScreen(EngineState& state, std::int32_t screenWidth, std::int32_t screenHeight);

}  // namespace kugidama
