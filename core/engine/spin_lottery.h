// The spin lottery: at the start of every spin it decides the whole spin in advance (hit, reach,
// reach action, effects, symbols, stop positions) from the machine type in the settings.
#pragma once

#include "core/engine/engine_state.h"
#include "core/records/settings_record.h"

namespace kugidama {

// Run by StepSpin when SpinStep is 0. Writes the whole SpinPlan, ContinuationCredit and
// LimiterCount, ends the time-short mode once its spins are used up, sets DisplayPhase to dpIdle,
// MiddleRunDone to 0 and SpinStep to 1.
void SpinLottery(EngineState& state, const Settings& settings);

}  // namespace kugidama
