#include "core/engine/reach_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/engine/random_generator.h"
#include "core/engine/reel_motion.h"
#include "core/engine/spin_phases.h"
#include "core/engine/spin_sequencer.h"
#include "tests/core/engine/recording_callouts.h"

namespace kugidama {
namespace {

using test::RecordingCallouts;

int Wrap(int symbol) {
    return ((symbol % 12) + 12) % 12;
}
std::int32_t PositionOf(int symbol) {
    return RestPosition(Wrap(symbol)) % kPositionsPerTurn;
}

// One call of the action: reels after it, and whether it redrew.
struct ReachTick {
    ReelTriple reels;
    int composeCount;
    std::int32_t stepAfter;
};

struct ReachRun {
    std::vector<ReachTick> ticks;  // ticks[t - 1] is reach tick t
    EngineState end;
    int draws;  // numbers taken from the generator
};

// A reach as the sequencer hands it over: outer reels on R (shifted for kinds 6 and 7), the middle
// one past them except for kind 7. `missOutcome` picks the seed so a drawn miss comes out as 1
// or 2.
EngineState HandedOver(ReachKind kind, bool hit, int reachSymbol, int shift, int missOutcome) {
    EngineState state;
    SpinPlan& plan = state.SpinPlan;
    plan.IsReach = true;
    plan.IsHit = hit;
    plan.ReachKind = kind;
    plan.ReachShift = shift;
    plan.LeftSymbol = reachSymbol;
    const bool shifted = kind == ReachKind::rkLeapfrog || kind == ReachKind::rkAllRoll;
    const int pair = reachSymbol - (shifted ? shift : 0);
    const int middle = kind == ReachKind::rkAllRoll ? pair : pair + 1;
    state.ReelPos = {PositionOf(pair), PositionOf(middle), PositionOf(pair)};
    state.SpinStep = kReachActionBase;
    for (std::uint32_t seed = 1;; ++seed) {
        EngineState probe = state;
        probe.GeneratorSeed = seed;
        if (static_cast<int>(RandomBelow(probe, 2)) + 1 == missOutcome) {
            state.GeneratorSeed = seed;
            return state;
        }
    }
}

ReachRun Play(EngineState state) {
    ReachRun run;
    const std::uint32_t seedBefore = state.GeneratorSeed;
    while (state.SpinStep != kResultBase && run.ticks.size() < 2000) {
        RecordingCallouts callouts;
        PlayReach(state, callouts);
        EXPECT_TRUE(callouts.events.empty());
        run.ticks.push_back({state.ReelPos, callouts.composeCount, state.SpinStep});
    }
    run.end = state;
    EngineState g;
    g.GeneratorSeed = seedBefore;
    for (run.draws = 0; g.GeneratorSeed != state.GeneratorSeed && run.draws < 10; ++run.draws) {
        RandomBelow(g, 1);
    }
    return run;
}

ReelTriple Shown(const ReelTriple& reels) {
    return {SymbolAtRest(reels[0]), SymbolAtRest(reels[1]), SymbolAtRest(reels[2])};
}

struct ReachCase {
    ReachKind kind;
    bool hit;
    int outcome;       // the ReachOutcome the action must arrive at
    int shift;         // kinds 6 and 7
    int calls;         // calls up to and including the one that sets 200000
    int middleOffset;  // end symbols: the pair on R, the middle (or for kind 7 the right) on R +
                       // offset
};

TEST(ReachActions, EndTickAndSymbolsForEveryOutcome) {
    using enum ReachKind;
    const ReachCase cases[] = {
        {rkSlowRoll, true, 0, 0, 208, 0},    {rkSlowRoll, false, 1, 0, 190, -1},
        {rkSlowRoll, false, 2, 0, 226, +1},  {rkStepRoll, true, 0, 0, 288, 0},
        {rkStepRoll, false, 1, 0, 262, -1},  {rkStepRoll, false, 2, 0, 314, +1},
        {rkRock, true, 0, 0, 282, 0},        {rkRock, false, 2, 0, 282, +1},
        {rkSurge, true, 0, 0, 316, 0},       {rkSurge, false, 1, 0, 298, -1},
        {rkSurge, false, 2, 0, 334, +1},     {rkCountdown, true, 0, 0, 369, 0},
        {rkCountdown, false, 1, 0, 364, -1}, {rkCountdown, false, 2, 0, 244, +1},
        {rkLeapfrog, true, 0, 3, 140, 0},    {rkLeapfrog, true, 0, 4, 196, 0},
        {rkLeapfrog, true, 0, 5, 252, 0},    {rkLeapfrog, true, 0, 6, 308, 0},
        {rkLeapfrog, false, 2, 3, 168, +1},  {rkLeapfrog, false, 2, 4, 224, +1},
        {rkLeapfrog, false, 2, 5, 280, +1},  {rkLeapfrog, false, 2, 6, 336, +1},
        {rkAllRoll, true, 0, 3, 271, 0},     {rkAllRoll, true, 0, 4, 289, 0},
        {rkAllRoll, true, 0, 5, 307, 0},     {rkAllRoll, true, 0, 6, 325, 0},
        {rkAllRoll, false, 2, 3, 288, +1},   {rkAllRoll, false, 2, 4, 306, +1},
        {rkAllRoll, false, 2, 5, 324, +1},   {rkAllRoll, false, 2, 6, 342, +1},
    };
    for (const ReachCase& c : cases) {
        for (int r : {0, 1, 7, 11}) {
            const ReachRun run =
                Play(HandedOver(c.kind, c.hit, r, c.shift, c.outcome == 1 ? 1 : 2));
            const std::string what = "kind " + std::to_string(static_cast<int>(c.kind)) + " hit " +
                                     std::to_string(c.hit) + " outcome " +
                                     std::to_string(c.outcome) + " shift " +
                                     std::to_string(c.shift) + " R " + std::to_string(r);
            EXPECT_EQ(static_cast<int>(run.ticks.size()), c.calls) << what;
            EXPECT_EQ(run.end.ReachOutcome, c.outcome) << what;
            const bool allRoll = c.kind == rkAllRoll;
            const ReelTriple expected = {r, Wrap(r + (allRoll ? 0 : c.middleOffset)),
                                         Wrap(r + (allRoll ? c.middleOffset : 0))};
            EXPECT_EQ(Shown(run.end.ReelPos), expected) << what;
            for (std::int32_t pos : run.end.ReelPos) {
                EXPECT_EQ(pos % kPositionsPerSymbol, 0) << what;
            }
            // Only kinds 1, 2, 4 and 5 draw, once, and only on a miss.
            const bool draws = !c.hit && (c.kind == rkSlowRoll || c.kind == rkStepRoll ||
                                          c.kind == rkSurge || c.kind == rkCountdown);
            EXPECT_EQ(run.draws, draws ? 1 : 0) << what;
        }
    }
}

// A spin with no action to play goes on to the result at once, moving no reel and drawing no
// number; a kind number past the last action (a damaged plan) must not pick an action either.
TEST(ReachActions, NoActionHandsStraightToTheResult) {
    const struct {
        bool isReach;
        std::uint8_t kind;
    } cases[] = {{false, 3}, {false, 7}, {true, 0}, {true, 8}, {true, 255}};
    for (const auto& c : cases) {
        EngineState state;
        state.SpinPlan.IsReach = c.isReach;
        state.SpinPlan.ReachKind = static_cast<ReachKind>(c.kind);
        state.SpinStep = kReachActionBase;
        state.GeneratorSeed = 99;
        const EngineState before = state;
        RecordingCallouts callouts;
        PlayReach(state, callouts);
        EXPECT_EQ(state.SpinStep, kResultBase) << c.isReach << " " << int{c.kind};
        EXPECT_EQ(state.ReelPos, before.ReelPos);
        EXPECT_EQ(state.GeneratorSeed, before.GeneratorSeed);
        EXPECT_EQ(callouts.composeCount, 0);
        EXPECT_TRUE(callouts.events.empty());
    }
}

TEST(ReachActions, FirstTenTicksStillExceptAllRoll) {
    using enum ReachKind;
    for (ReachKind kind : {rkSlowRoll, rkStepRoll, rkRock, rkSurge, rkCountdown, rkLeapfrog}) {
        const EngineState start = HandedOver(kind, false, 4, 3, 2);
        const ReachRun run = Play(start);
        for (int t = 1; t <= 10; ++t) {
            EXPECT_EQ(run.ticks[t - 1].composeCount, 0) << static_cast<int>(kind) << " t " << t;
            EXPECT_EQ(run.ticks[t - 1].reels, start.ReelPos);
        }
        EXPECT_GT(run.ticks[10].composeCount, 0);
    }
    // All roll moves from the first tick, redrawing after each of the three reels.
    const ReachRun allRoll = Play(HandedOver(rkAllRoll, true, 4, 3, 2));
    EXPECT_EQ(allRoll.ticks[0].composeCount, 3);
    // and a hit spends one quiet call in stage 2
    EXPECT_EQ(allRoll.ticks[269].stepAfter, kReachActionBase + 500);
    EXPECT_EQ(allRoll.ticks[270].composeCount, 0);
    EXPECT_EQ(allRoll.ticks[270].stepAfter, kResultBase);
    // a miss moves the right reel alone in stage 2
    const ReachRun allRollMiss = Play(HandedOver(rkAllRoll, false, 4, 3, 2));
    EXPECT_EQ(allRollMiss.ticks[270].composeCount, 1);
    EXPECT_EQ(allRollMiss.ticks[270].reels[kLeftReel], allRollMiss.ticks[269].reels[kLeftReel]);
    EXPECT_EQ(allRollMiss.ticks[270].stepAfter, kReachActionBase + 501);
}

TEST(ReachActions, NoRedrawOnTicksWithoutAMove) {
    for (int kind = 1; kind <= 7; ++kind) {
        for (bool hit : {false, true}) {
            const ReachRun run = Play(HandedOver(static_cast<ReachKind>(kind), hit, 2, 4, 1));
            for (std::size_t i = 1; i < run.ticks.size(); ++i) {
                const bool moved = run.ticks[i].reels != run.ticks[i - 1].reels;
                EXPECT_EQ(run.ticks[i].composeCount > 0, moved) << kind << " t " << i + 1;
            }
        }
    }
}

TEST(ReachActions, CountdownPausesOneSymbolEarlierEachTime) {
    const int r = 6;
    const ReachRun run = Play(HandedOver(ReachKind::rkCountdown, true, r, 0, 1));
    struct Pause {
        int first, last, symbol;
    };
    const Pause pauses[] = {
        {65, 74, r + 4}, {125, 134, r + 3}, {185, 194, r + 2}, {245, 254, r + 1}, {305, 314, r}};
    for (const Pause& p : pauses) {
        for (int t = p.first; t <= p.last; ++t) {
            EXPECT_EQ(run.ticks[t - 1].composeCount, 0) << t;
            EXPECT_EQ(SymbolAtRest(run.ticks[t - 1].reels[kMiddleReel]), Wrap(p.symbol)) << t;
        }
    }
    // The hit's last burst is a whole turn, from R back to R.
    int moved = 0;
    for (int t = 315; t <= 369; ++t) {
        moved +=
            (run.ticks[t - 2].reels[kMiddleReel] - run.ticks[t - 1].reels[kMiddleReel] + 216) % 216;
    }
    EXPECT_EQ(moved, 216);
}

TEST(ReachActions, RockSettlesUpOnAHitAndDownOnAMiss) {
    for (bool hit : {true, false}) {
        const ReachRun run = Play(HandedOver(ReachKind::rkRock, hit, 3, 0, 1));
        // half-way between R and R + 1 after the long roll and during the pause
        EXPECT_EQ(run.ticks[216].reels[kMiddleReel] % kPositionsPerSymbol, 9);
        EXPECT_EQ(run.ticks[272].reels[kMiddleReel], run.ticks[253].reels[kMiddleReel]);
        const int step = run.ticks[273].reels[kMiddleReel] - run.ticks[272].reels[kMiddleReel];
        EXPECT_EQ(step, hit ? +1 : -1);
        EXPECT_EQ(run.end.ReachOutcome, hit ? 0 : 2);
    }
}

TEST(ReachActions, LeapfrogTakesTurns) {
    // ReachShift 3: a hit ends after the third turn of the pair (two middle turns done), a miss
    // after the third turn of the middle.
    for (bool hit : {true, false}) {
        const ReachRun run = Play(HandedOver(ReachKind::rkLeapfrog, hit, 9, 3, 2));
        int pairMoves = 0, middleMoves = 0;
        ReelTriple previous = HandedOver(ReachKind::rkLeapfrog, hit, 9, 3, 2).ReelPos;
        for (const ReachTick& tick : run.ticks) {
            pairMoves += tick.reels[kLeftReel] != previous[kLeftReel];
            middleMoves += tick.reels[kMiddleReel] != previous[kMiddleReel];
            EXPECT_EQ(tick.reels[kLeftReel], tick.reels[kRightReel]);
            previous = tick.reels;
        }
        EXPECT_EQ(pairMoves, 3 * 18);
        EXPECT_EQ(middleMoves, (hit ? 2 : 3) * 18);
    }
}

TEST(ReelMotion, MovesWrapIntoRange) {
    struct Case {
        std::int32_t from, delta, to;
    };
    const Case cases[] = {{0, -1, 215}, {216, -1, 215}, {3, -4, 215},  {215, +1, 0},
                          {216, +2, 2}, {214, +2, 0},   {100, -4, 96}, {17, +1, 18}};
    for (const Case& c : cases) {
        std::int32_t pos = c.from;
        MoveReel(pos, c.delta);
        EXPECT_EQ(pos, c.to) << c.from << " " << c.delta;
    }
}

TEST(ReelMotion, SymbolAtRest) {
    EXPECT_EQ(SymbolAtRest(0), 0);
    EXPECT_EQ(SymbolAtRest(216), 0);
    EXPECT_EQ(SymbolAtRest(198), 1);
    EXPECT_EQ(SymbolAtRest(180), 2);
    EXPECT_EQ(SymbolAtRest(162), 3);
    EXPECT_EQ(SymbolAtRest(18), 11);
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(SymbolAtRest(RestPosition(s)), s);
    }
}

}  // namespace
}  // namespace kugidama
