// The seven reach actions that stage the end of a reach on the middle reel (and, for the last two,
// on the outer reels). PlayReach calls the spin's action once per tick from SpinStep 20000 on; each
// call first adds 1 to SpinStep, so the reach tick t = SpinStep - 20000 is 1 on the first call. An
// action ends by setting SpinStep to the result phase's first value. Whether the spin hits is fixed
// by the lottery; the action only decides how it looks, through ReachOutcome chosen at tick 1.
#pragma once

#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"

namespace kugidama {

void rkSlowRoll(EngineState& state, EngineCallouts& callouts);
void rkStepRoll(EngineState& state, EngineCallouts& callouts);
void rkRock(EngineState& state, EngineCallouts& callouts);
void rkSurge(EngineState& state, EngineCallouts& callouts);
void rkCountdown(EngineState& state, EngineCallouts& callouts);
void rkLeapfrog(EngineState& state, EngineCallouts& callouts);
void rkAllRoll(EngineState& state, EngineCallouts& callouts);

}  // namespace kugidama
