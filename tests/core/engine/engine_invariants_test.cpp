// A long run of whole ticks (drift, then StepSpin) on every machine spec, checking after every
// tick and every spin what must always hold.
#include <gtest/gtest.h>

#include <string>

#include "core/engine/display_drift.h"
#include "core/engine/engine_state.h"
#include "core/engine/random_generator.h"
#include "core/engine/reel_motion.h"
#include "core/engine/spin_phases.h"
#include "core/engine/spin_sequencer.h"

namespace kugidama {
namespace {

// Counts the call-outs and checks that every picture is composed from positions in range.
struct CheckingCallouts : SilentCallouts {
    // Both ends are allowed, since a full turn shows the same picture as position 0. Bad positions
    // are counted here and judged once after the run.
    void ComposeReels(const EngineState& state) override {
        for (std::int32_t pos : state.ReelPos) {
            if (pos < 0 || pos > kPositionsPerTurn) {
                ++badCompose;
            }
        }
    }
    void FillUnderDisplay(ScreenPoint) override { ++fills; }
    void StartReachSound() override { ++reachSounds; }
    void StartFeverSound() override { ++feverSounds; }
    void AppendHitLine(const EngineState&) override { ++hitLines; }

    int badCompose = 0;
    long fills = 0, reachSounds = 0, feverSounds = 0, hitLines = 0;
};

int Wrap(int s) {
    // The remainder of a negative number is negative in C++, so 12 is added before the second
    // remainder: -1 becomes 11, 12 becomes 0.
    return ((s % 12) + 12) % 12;
}

// What the reels must show once a spin is over.
ReelTriple ExpectedEnd(const EngineState& state) {
    // Reads the plan and outcome of the spin just finished, so it must be called before the next
    // lottery replaces them.
    const SpinPlan& p = state.SpinPlan;
    const int l = p.LeftSymbol;
    if (p.IsHit) {
        return {l, l, l};
    }
    if (!p.IsReach || p.ReachKind == ReachKind::rkPlain) {
        return {l, p.MiddleSymbol, p.RightSymbol};
    }
    if (p.ReachKind == ReachKind::rkAllRoll) {
        return {l, l, Wrap(l + 1)};
    }
    // In this remaining reach the outer reels match and the middle stops one symbol short or one
    // past: with left symbol 0 it shows 11 for outcome 1, otherwise 1.
    return {l, Wrap(state.ReachOutcome == 1 ? l - 1 : l + 1), l};
}

// Accepts the lottery step, the end step and the closed ranges between them, so a counter that
// runs past the end of its range fails on that very tick.
bool ValidStep(std::int32_t step) {
    return step == kLotteryStep || (step >= 1 && step <= 20) || (step >= 10000 && step <= 10499) ||
           (step >= 20000 && step <= 20369) || (step >= 20500 && step <= 20518) ||
           (step >= 200000 && step <= 200320) || step == kEndSpinStep;
}

struct RunCase {
    std::uint8_t speck;
    bool startMode;
};

class EngineInvariants : public ::testing::TestWithParam<RunCase> {};

// Spins are judged at two moments: the finished one just before StepSpin draws the next, and
// position, step and origin limits after every tick.
TEST_P(EngineInvariants, HoldOverALongRun) {
    constexpr int kTicks = 1'000'000;
    const RunCase c = GetParam();
    Settings settings;
    settings.speck = c.speck;
    // The mode is held in both the settings and the engine state, so both start from the same
    // value.
    settings.kakustatus = c.startMode;
    EngineState state = MakeStartState(1024, 768, c.startMode);
    // Twice the spec plus the mode gives each case its own fixed seed, for example an offset of 7
    // for spec 3 with the mode on, so a failure can be repeated.
    SeedRandom(state, 0x5eed0000u + c.speck * 2u + (c.startMode ? 1u : 0u));
    CheckingCallouts callouts;

    long spins = 0, hits = 0, reaches = 0;
    bool sawSpinEnd = false;
    for (int tick = 1; tick <= kTicks; ++tick) {
        // No spin has finished on the first tick, so there is nothing to compare yet.
        if (state.SpinStep == kLotteryStep && tick > 1) {
            // The previous spin is over: every reel at rest on the symbol it had to show.
            const ReelTriple expected = ExpectedEnd(state);
            for (int reel : {kLeftReel, kMiddleReel, kRightReel}) {
                ASSERT_EQ(state.ReelPos[reel] % kPositionsPerSymbol, 0) << "tick " << tick;
                ASSERT_EQ(SymbolAtRest(state.ReelPos[reel]), expected[reel])
                    << "tick " << tick << " reel " << reel;
            }
            // Works both ways: a hit must show three equal symbols, and a miss must not show them
            // by accident.
            const bool threeEqual = expected[0] == expected[1] && expected[1] == expected[2];
            ASSERT_EQ(threeEqual, state.SpinPlan.IsHit) << "tick " << tick;
            // The local totals rise at the lottery, the settings' counters later in the spin, so
            // they are compared only once the spin is over.
            ASSERT_EQ(settings.allcount, spins);
            ASSERT_EQ(settings.fevercount, hits);
            if (state.SpinPlan.IsHit) {
                ASSERT_EQ(settings.hamaricount, 0);
                ASSERT_EQ(state.KakuhenMode, state.SpinPlan.KakuhenSymbol);
                ASSERT_EQ(settings.kakustatus, state.SpinPlan.KakuhenSymbol);
            }
            sawSpinEnd = true;
        }
        // Remembered beforehand because StepSpin moves SpinStep on, while the new plan can be read
        // only after the call.
        const bool lottery = state.SpinStep == kLotteryStep;
        DriftDisplay(state);
        StepSpin(state, settings, callouts);
        if (lottery) {
            ++spins;
            hits += state.SpinPlan.IsHit;
            reaches += state.SpinPlan.IsReach;
            // Any spec outside 1 to 5 and 9 must hit on every spin, which the cases 0, 7 and 255
            // exercise.
            if (c.speck != 1 && c.speck != 2 && c.speck != 3 && c.speck != 4 && c.speck != 5 &&
                c.speck != 9) {
                ASSERT_TRUE(state.SpinPlan.IsHit);
            }
        }
        for (std::int32_t pos : state.ReelPos) {
            ASSERT_GE(pos, 0) << "tick " << tick;
            ASSERT_LE(pos, kPositionsPerTurn) << "tick " << tick;
        }
        ASSERT_TRUE(ValidStep(state.SpinStep)) << state.SpinStep << " at tick " << tick;
        ASSERT_GE(state.DisplayOrigin.left, 0);
        ASSERT_LE(state.DisplayOrigin.left, 1024 - kDisplayWidth);
        ASSERT_GE(state.DisplayOrigin.top, 0);
        ASSERT_LE(state.DisplayOrigin.top, 768 - kDisplayHeight);
    }
    // allcount counts the spins whose result step has run
    EXPECT_TRUE(sawSpinEnd);
    EXPECT_EQ(callouts.badCompose, 0);
    // Only totals are compared here and for the fever sound: one fill per reach sound, one hit
    // line per fever sound, in whatever order they came.
    EXPECT_EQ(callouts.fills, callouts.reachSounds);
    EXPECT_EQ(callouts.feverSounds, callouts.hitLines);
    EXPECT_GT(reaches, 0);
    EXPECT_GT(hits, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMachineSpec, EngineInvariants,
                         ::testing::Values(RunCase{1, false}, RunCase{1, true}, RunCase{2, false},
                                           RunCase{2, true}, RunCase{3, false}, RunCase{3, true},
                                           RunCase{4, false}, RunCase{4, true}, RunCase{5, false},
                                           RunCase{5, true}, RunCase{9, false}, RunCase{9, true},
                                           RunCase{0, false}, RunCase{7, true},
                                           RunCase{255, false}),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, hence names such as speck9_mode_on.
                             return "speck" + std::to_string(info.param.speck) +
                                    (info.param.startMode ? "_mode_on" : "_mode_off");
                         });

}  // namespace
}  // namespace kugidama
