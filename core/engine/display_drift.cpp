#include "core/engine/display_drift.h"

#include <algorithm>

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
void TurnAtEdges(std::int32_t origin, std::int32_t& step, std::int32_t displaySize,
                 std::int32_t screenSize) {
    if (displaySize + origin >= screenSize) {
        step = -1;
    }
    if (origin <= 0) {
        step = +1;
    }
}

void DriftAxis(std::int32_t& origin, std::int32_t& step, std::int32_t displaySize,
               std::int32_t screenSize) {
    origin += step;
    TurnAtEdges(origin, step, displaySize, screenSize);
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

void FitDisplayToScreen(EngineState& state, std::int32_t screenWidth, std::int32_t screenHeight) {
    const bool atHome = state.DisplayOrigin == state.HomeOrigin ||
                        state.DisplayPhase == DisplayPhase::dpReach ||
                        state.DisplayPhase == DisplayPhase::dpFever;
    state.ScreenWidth = screenWidth;
    state.ScreenHeight = screenHeight;
    state.HomeOrigin = HomeOriginFor(screenWidth, screenHeight);
    if (atHome) {
        state.DisplayOrigin = state.HomeOrigin;
        return;
    }
    // On a screen smaller than the display its near edge wins, as the drift's does.
    state.DisplayOrigin.left =
        std::max(0, std::min(state.DisplayOrigin.left, screenWidth - kDisplayWidth));
    state.DisplayOrigin.top =
        std::max(0, std::min(state.DisplayOrigin.top, screenHeight - kDisplayHeight));
    // Brought to an edge, it turns there as the drift would have.
    TurnAtEdges(state.DisplayOrigin.left, state.DisplayDrift.dx, kDisplayWidth, screenWidth);
    TurnAtEdges(state.DisplayOrigin.top, state.DisplayDrift.dy, kDisplayHeight, screenHeight);
}

}  // namespace kugidama
