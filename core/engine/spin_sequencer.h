// The spin sequencer: one step of the current spin per tick. The whole progress of a spin is the
// one counter SpinStep; its value range names the phase and its value inside the range says how
// far the phase has come. Every phase routine but the lottery and the hand-overs first adds 1 to
// SpinStep and then acts on the value it had at the start of the tick.
#pragma once

#include <cstdint>

#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"
#include "core/engine/spin_phases.h"
#include "core/records/settings_record.h"

namespace kugidama {

// One tick of the game, called by the tick handler after the drift: dispatches on SpinStep.
void StepSpin(EngineState& state, Settings& settings, EngineCallouts& callouts);

// The phases, one routine each; StepSpin calls them, tests may too.
void PreSpinWait(EngineState& state);
void RunReels(EngineState& state, EngineCallouts& callouts);
void PlayReach(EngineState& state, EngineCallouts& callouts);
void ShowResult(EngineState& state, Settings& settings, EngineCallouts& callouts);
void EndSpin(EngineState& state, EngineCallouts& callouts);

}  // namespace kugidama
