/*
 * Builds a run's first state from the struct's defaults plus the given mode and screen size.
 */
#include "core/engine/engine_state.h"

namespace kugidama {

EngineState MakeStartState(std::int32_t screenWidth, std::int32_t screenHeight, bool kakuhenMode) {
    EngineState state;
    state.KakuhenMode = kakuhenMode;
    state.ScreenWidth = screenWidth;
    state.ScreenHeight = screenHeight;
    state.HomeOrigin = HomeOriginFor(screenWidth, screenHeight);
    // Copies HomeOrigin, so that is set first; 1920 x 1080 gives (720, 448).
    state.DisplayOrigin = state.HomeOrigin;
    return state;
}

}  // namespace kugidama
