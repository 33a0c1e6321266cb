// The spin lottery: at the start of every spin it decides the whole spin in advance (hit, reach,
// reach action, effects, symbols, stop positions) from the machine spec in the settings.
#pragma once

#include <cstdint>

#include "engine/engine_state.h"
#include "records/settings_record.h"

namespace kugidama {

// Odds and rules of one machine spec (the `speck` setting).
struct MachineSpec {
    std::uint32_t oddsModeOff;  // a spin hits when RandomBelow(odds) is 0; 0 makes every spin a hit
    std::uint32_t oddsModeOn;
    std::uint32_t reachDraw;  // a spin reaches when RandomBelow(reachDraw) is 0
    enum class ModeSymbols : std::uint8_t {
        kNotDrawn,    // KakuhenSymbol keeps its previous value
        kNone,        // no symbol switches the mode on
        kOneToSeven,  // 1, 3, 5, 7
        kOdd,         // 1, 3, 5, 7, 9, 11
    } modeSymbols;
};

// The machine spec for a `speck` value; values outside 1..5 and 9 get the every-spin-hits one.
MachineSpec MachineSpecFor(std::uint8_t speck);

// Run by StepSpin when SpinStep is 0. Writes the whole SpinPlan, ContinuationCredit and
// LimiterCount, ends type D's time-short mode after 200 spins, sets DisplayPhase to dpIdle,
// MiddleRunDone to 0 and SpinStep to 1.
void SpinLottery(EngineState& state, const Settings& settings);

}  // namespace kugidama
