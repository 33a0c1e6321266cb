#include "core/engine/display_drift.h"

#include "core/engine/engine_state.h"

namespace kugidama {

ScreenPoint HomeOriginFor(std::int32_t screenWidth, std::int32_t screenHeight) {
    // Integer division truncates toward zero, also for a screen smaller than the display.
    return {(screenWidth - kDisplayWidth) / 2, (screenHeight - kDisplayHeight) / 2};
}

namespace {

// One axis: step, then turn at the far edge, then at the near edge. The near edge is tested last
// so that it wins on a screen too small for the display, which then creeps toward positive
// coordinates instead of sticking off-screen.
void DriftAxis(std::int32_t& origin, std::int32_t& step, std::int32_t displaySize,
               std::int32_t screenSize) {
    origin += step;
    if (displaySize + origin >= screenSize) {
        step = -1;
    }
    if (origin <= 0) {
        step = +1;
    }
}

}  // namespace

void DriftDisplay(EngineState& state) {
    if (state.DisplayPhase != DisplayPhase::dpIdle &&
        state.DisplayPhase != DisplayPhase::dpSpinning) {
        return;
    }
    DriftAxis(state.DisplayOrigin.left, state.DisplayDrift.dx, kDisplayWidth, state.ScreenWidth);
    DriftAxis(state.DisplayOrigin.top, state.DisplayDrift.dy, kDisplayHeight, state.ScreenHeight);
}

}  // namespace kugidama
