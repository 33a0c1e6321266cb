#include "core/engine/reach_actions.h"

#include <array>
#include <cstddef>
#include <limits>
#include <span>

#include "core/engine/random_generator.h"
#include "core/engine/reel_motion.h"
#include "core/engine/spin_phases.h"

namespace kugidama {

namespace {

// ReachOutcome values.
constexpr std::int32_t kLandOnReach = 0;
constexpr std::int32_t kStopShort = 1;
constexpr std::int32_t kStopPast = 2;

// Kinds 1 to 6 hold still for this many ticks before they move.
constexpr std::int32_t kStillTicks = 10;
constexpr std::int32_t kFirstMoveTick = kStillTicks + 1;
constexpr std::int32_t kOpenEnd = std::numeric_limits<std::int32_t>::max();

// A run of reach ticks first..last on which the middle reel moves by delta each tick
// (negative = forward).
struct MiddleSegment {
    std::int32_t first;
    std::int32_t last;
    std::int32_t delta;
};

// The reach tick after whose move each action ends, by ReachOutcome 0, 1, 2.
using EndTicks = std::array<std::int32_t, 3>;

// The actions that only move the middle reel are a list of segments plus their end ticks.
struct MiddleScript {
    std::span<const MiddleSegment> segments;
    EndTicks endTicks;
};

// Slow roll: one position a tick, stopping after 10, 11 or 12 symbols.
constexpr std::array<MiddleSegment, 1> kSlowRollMoves{{{kFirstMoveTick, kOpenEnd, -1}}};
constexpr EndTicks kSlowRollEnds{208, 190, 226};

// Step roll: one symbol at a time with short pauses, 10, 11 or 12 steps.
constexpr std::int32_t kStepRollCycle = 26;
constexpr std::int32_t kStepRollSteps = 12;
constexpr auto kStepRollMoves = [] {
    std::array<MiddleSegment, kStepRollSteps> moves{};
    for (std::int32_t j = 0; j < kStepRollSteps; ++j) {
        const std::int32_t first = kFirstMoveTick + kStepRollCycle * j;
        moves[static_cast<std::size_t>(j)] = {first, first + kPositionsPerSymbol - 1, -1};
    }
    return moves;
}();
constexpr EndTicks kStepRollEnds{288, 262, 314};

// Rock: roll to half-way past the reach symbol, rock about it, pause, and settle up onto it (a
// hit) or down past it (a miss). Never stops short.
constexpr std::array<MiddleSegment, 6> kRockOnHit{{
    {11, 217, -1},
    {218, 226, +1},
    {227, 235, -1},
    {236, 244, +1},
    {245, 253, -1},
    {274, 282, +1},
}};
constexpr std::array<MiddleSegment, 6> kRockOnMiss{{
    {11, 217, -1},
    {218, 226, +1},
    {227, 235, -1},
    {236, 244, +1},
    {245, 253, -1},
    {274, 282, -1},
}};
constexpr EndTicks kRockEnds{282, 282, 282};

// Surge: fast and slow runs by turns, ending in a slow run of 2, 3 or 4 symbols.
constexpr std::array<MiddleSegment, 6> kSurgeMoves{{
    {11, 46, -4},
    {47, 118, -1},
    {119, 154, -4},
    {155, 226, -1},
    {227, 262, -4},
    {263, kOpenEnd, -1},
}};
constexpr EndTicks kSurgeEnds{316, 298, 334};

// Countdown: a slow run of three symbols, then bursts of eleven symbols every 60 ticks, so each
// pause shows the symbol one before the last. A hit's last burst goes a full turn instead.
constexpr std::int32_t kCountdownBursts = 5;
constexpr std::int32_t kCountdownFirstBurst = 75;
constexpr std::int32_t kCountdownBurstEvery = 60;
constexpr std::int32_t kCountdownBurstFastTicks = 49;
constexpr auto kCountdownMoves = [] {
    std::array<MiddleSegment, 1 + 2 * kCountdownBursts + 2> moves{};
    std::size_t i = 0;
    moves[i++] = {11, 64, -1};
    for (std::int32_t k = 0; k < kCountdownBursts; ++k) {
        const std::int32_t start = kCountdownFirstBurst + kCountdownBurstEvery * k;
        moves[i++] = {start, start, -2};
        moves[i++] = {start + 1, start + kCountdownBurstFastTicks, -4};
    }
    // The hit's last burst runs on to a full turn: four more fast ticks and a closing -2.
    moves[i++] = {365, 368, -4};
    moves[i++] = {369, 369, -2};
    return moves;
}();
constexpr EndTicks kCountdownEnds{369, 364, 244};

// Leapfrog: the outer pair and the middle reel take turns of one symbol, 56 ticks a round.
constexpr std::int32_t kLeapfrogCycle = 56;
constexpr std::int32_t kLeapfrogPairTurnFirst = 0;  // offsets within a round
constexpr std::int32_t kLeapfrogPairTurnLast = kLeapfrogPairTurnFirst + kPositionsPerSymbol - 1;
constexpr std::int32_t kLeapfrogMiddleTurnFirst = 28;
constexpr std::int32_t kLeapfrogMiddleTurnLast = kLeapfrogMiddleTurnFirst + kPositionsPerSymbol - 1;

// All roll: stage 1 rolls the three reels a full turn plus ReachShift symbols, stage 2 (from
// SpinStep 20500) settles the outcome.
constexpr std::int32_t kAllRollStageTwoBase = kReachActionBase + 500;
constexpr std::int32_t kAllRollStageTwoTick = kAllRollStageTwoBase - kReachActionBase;
constexpr std::int32_t kAllRollMissTicks = kPositionsPerSymbol;

// Adds 1 to SpinStep and returns the reach tick t (1 on the first call).
std::int32_t NextReachTick(EngineState& state) {
    ++state.SpinStep;
    return state.SpinStep - kReachActionBase;
}

// At tick 1: a hit always lands; a miss either stops short or past, by one draw.
void DrawOutcome(EngineState& state) {
    state.ReachOutcome = state.SpinPlan.IsHit
                             ? kLandOnReach
                             : kStopShort + static_cast<std::int32_t>(RandomBelow(state, 2));
}

// At tick 1 for the actions whose miss always stops one symbol past.
void FixOutcome(EngineState& state) {
    state.ReachOutcome = state.SpinPlan.IsHit ? kLandOnReach : kStopPast;
}

void EndReach(EngineState& state) {
    state.SpinStep = kResultBase;
}

void PlayMiddleScript(EngineState& state, EngineCallouts& callouts, std::int32_t t,
                      const MiddleScript& script) {
    for (const MiddleSegment& segment : script.segments) {
        if (t >= segment.first && t <= segment.last) {
            MoveReel(state.ReelPos[kMiddleReel], segment.delta);
            callouts.ComposeReels(state);
            break;
        }
    }
    // ReachOutcome is always 0..2 once tick 1 has run; anything else simply never ends here.
    const std::int32_t outcome = state.ReachOutcome;
    if (outcome >= kLandOnReach && outcome <= kStopPast &&
        t == script.endTicks[static_cast<std::size_t>(outcome)]) {
        EndReach(state);
    }
}

void PlayDrawnMiddleScript(EngineState& state, EngineCallouts& callouts,
                           const MiddleScript& script) {
    const std::int32_t t = NextReachTick(state);
    if (t == 1) {
        DrawOutcome(state);
    }
    PlayMiddleScript(state, callouts, t, script);
}

}  // namespace

void rkSlowRoll(EngineState& state, EngineCallouts& callouts) {
    PlayDrawnMiddleScript(state, callouts, {kSlowRollMoves, kSlowRollEnds});
}

void rkStepRoll(EngineState& state, EngineCallouts& callouts) {
    PlayDrawnMiddleScript(state, callouts, {kStepRollMoves, kStepRollEnds});
}

void rkRock(EngineState& state, EngineCallouts& callouts) {
    const std::int32_t t = NextReachTick(state);
    if (t == 1) {
        FixOutcome(state);
    }
    const std::span<const MiddleSegment> moves = state.ReachOutcome == kLandOnReach
                                                     ? std::span<const MiddleSegment>(kRockOnHit)
                                                     : std::span<const MiddleSegment>(kRockOnMiss);
    PlayMiddleScript(state, callouts, t, {moves, kRockEnds});
}

void rkSurge(EngineState& state, EngineCallouts& callouts) {
    PlayDrawnMiddleScript(state, callouts, {kSurgeMoves, kSurgeEnds});
}

void rkCountdown(EngineState& state, EngineCallouts& callouts) {
    PlayDrawnMiddleScript(state, callouts, {kCountdownMoves, kCountdownEnds});
}

void rkLeapfrog(EngineState& state, EngineCallouts& callouts) {
    const std::int32_t t = NextReachTick(state);
    if (t == 1) {
        FixOutcome(state);
    }
    if (t < kFirstMoveTick) {
        return;
    }
    const std::int32_t offset = (t - kFirstMoveTick) % kLeapfrogCycle;
    const std::int32_t turn = (t - kFirstMoveTick) / kLeapfrogCycle + 1;
    const bool hit = state.SpinPlan.IsHit;
    if (offset >= kLeapfrogPairTurnFirst && offset <= kLeapfrogPairTurnLast) {
        MoveReel(state.ReelPos[kLeftReel], -1);
        MoveReel(state.ReelPos[kRightReel], -1);
        callouts.ComposeReels(state);
        // A hit ends as soon as the pair has caught up with the reach symbol.
        if (hit && offset == kLeapfrogPairTurnLast && turn == state.SpinPlan.ReachShift) {
            EndReach(state);
        }
    } else if (offset >= kLeapfrogMiddleTurnFirst && offset <= kLeapfrogMiddleTurnLast) {
        MoveReel(state.ReelPos[kMiddleReel], -1);
        callouts.ComposeReels(state);
        // A miss ends with the middle one symbol ahead of the pair on the reach symbol.
        if (!hit && offset == kLeapfrogMiddleTurnLast && turn == state.SpinPlan.ReachShift) {
            EndReach(state);
        }
    }
}

void rkAllRoll(EngineState& state, EngineCallouts& callouts) {
    const std::int32_t t = NextReachTick(state);
    if (t == 1) {
        FixOutcome(state);
    }
    if (t < kAllRollStageTwoTick) {
        for (int reel = kLeftReel; reel <= kRightReel; ++reel) {
            MoveReel(state.ReelPos[reel], -1);
            callouts.ComposeReels(state);
        }
        if (t == kPositionsPerTurn + kPositionsPerSymbol * state.SpinPlan.ReachShift) {
            state.SpinStep = kAllRollStageTwoBase;
        }
        return;
    }
    const std::int32_t s = state.SpinStep - kAllRollStageTwoBase;
    if (state.ReachOutcome == kLandOnReach) {
        // The hit already stands on three equal symbols; one quiet call before the result.
        if (s >= 1) {
            EndReach(state);
        }
        return;
    }
    MoveReel(state.ReelPos[kRightReel], -1);
    callouts.ComposeReels(state);
    if (s >= kAllRollMissTicks) {
        EndReach(state);
    }
}

}  // namespace kugidama
