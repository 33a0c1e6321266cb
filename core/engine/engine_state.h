// Everything the simulated machine remembers between ticks, in one copyable object: the step
// counter of the current spin, the plan the lottery drew for it, the modes, the reel positions, the
// generator and the display's drift. Nothing here lives in a global, so a test can run two machines
// side by side and compare them field by field.
#pragma once

#include <array>
#include <cstdint>

#include "core/engine/display_drift.h"
#include "core/engine/display_phase.h"
#include "core/records/reel_geometry.h"

namespace kugidama {

// Reach actions by the number the lottery draws; rkPlain has no action of its own.
enum class ReachKind : std::uint8_t {
    rkPlain = 0,
    rkSlowRoll = 1,
    rkStepRoll = 2,
    rkRock = 3,
    rkSurge = 4,
    rkCountdown = 5,
    rkLeapfrog = 6,
    rkAllRoll = 7,
};

// Index into ReelPos and StopTarget.
enum ReelIndex : int { kLeftReel = 0, kMiddleReel = 1, kRightReel = 2 };

// left, middle, right
using ReelTriple = std::array<std::int32_t, 3>;

// Everything one lottery decides; overwritten at the start of every spin. ReachShift and
// KakuhenSymbol are only drawn when the spin needs them and otherwise keep the previous spin's
// value.
struct SpinPlan {
    bool IsHit = false;
    bool IsReach = false;
    kugidama::ReachKind ReachKind = kugidama::ReachKind::rkPlain;
    std::int32_t ReachShift = 0;  // 3..6, kinds rkLeapfrog and rkAllRoll only
    bool KakuhenSymbol = false;   // the hit switches the mode on (true) or off when it ends
    bool MiddleReverse = false;
    bool LeftOvershoot = false;
    bool RightOvershoot = false;
    std::int32_t LeftSymbol = 0;  // on a hit, the hit symbol
    std::int32_t MiddleSymbol = 0;
    std::int32_t RightSymbol = 0;
    ReelTriple StopTarget{};  // 18..216, where each reel is set at its stop step
    std::int32_t MiddleRun = 0;

    friend bool operator==(const SpinPlan&, const SpinPlan&) = default;
};

struct EngineState {
    // The spin's step counter; its value range names the phase (see spin_phases.h).
    std::int32_t SpinStep = 0;
    kugidama::SpinPlan SpinPlan;
    // Probability-change mode (time-short mode for machine type D).
    bool KakuhenMode = false;
    // Spins since the last big hit in this run.
    std::int32_t SessionSpins = 0;
    // Reel positions in 8-pixel steps: 0..215, and 216 (same place as 0) right after a snap.
    ReelTriple ReelPos = kStartReelPositions;
    // Positions the middle reel has crawled so far in a reach.
    std::int32_t MiddleRunDone = 0;
    // Chosen at the first tick of a reach action: 0 land on the reach symbol, 1 stop one symbol
    // short, 2 stop one symbol past.
    std::int32_t ReachOutcome = 0;
    // Type A: a hit on a probability-change symbol lets the next hit keep the mode.
    std::int32_t ContinuationCredit = 0;
    // Type C: hits in a row that kept the mode since the limiter last fired.
    std::int32_t LimiterCount = 0;
    std::uint32_t GeneratorSeed = 0;

    kugidama::DisplayPhase DisplayPhase = kugidama::DisplayPhase::dpIdle;
    ScreenPoint DisplayOrigin{};  // window pixel of the display's top-left corner
    ScreenPoint HomeOrigin{};     // the centred place of the display
    DriftStep DisplayDrift{+1, +1};
    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;

    friend bool operator==(const EngineState&, const EngineState&) = default;
};

// The state a saver run starts from: reels on symbols 1, 2, 3, the display centred on a screen of
// the given size and drifting down-right, the mode restored from the saved status, the generator
// at seed 0 until SeedRandom runs.
EngineState MakeStartState(std::int32_t screenWidth, std::int32_t screenHeight, bool kakuhenMode);

}  // namespace kugidama
