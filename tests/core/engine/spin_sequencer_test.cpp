/*
 * Steps a spin state machine tick by tick and checks the step numbers, reel positions, callouts
 * and counters it leaves behind. The fixture builds a state and plan, a test adjusts them, and
 * PlaySpin drives StepSpin until the step is back at kLotteryStep, storing one record per tick.
 * Tests then find ticks by their starting step, so expectations are tied to exact step numbers.
 * Some tests instead set SpinStep themselves and run a single step, where they need the recorder's
 * own lists or an unusual start.
 */
#include "core/engine/spin_sequencer.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/engine/reel_motion.h"
#include "tests/core/engine/recording_callouts.h"

namespace kugidama {
namespace {

using test::RecordingCallouts;

// What one tick did, as seen from outside.
struct TickRecord {
    std::int32_t stepBefore;
    std::int32_t stepAfter;
    ReelTriple reels;
    DisplayPhase phase;
    ScreenPoint origin;
    ScreenPoint originBefore;
    bool composed;
    bool blanked;
    std::vector<std::string> events;
    // A copy taken after the tick, so a counter can be read as it stood in the middle of a spin;
    // during a big hit hamaricount is 42 at one tick and 0 at the next.
    Settings settings;
    bool kakuhenMode;
    std::int32_t sessionSpins;
};

// A machine that plays one spin from a hand-made plan, starting at the tick after the lottery.
class SpinFixture : public ::testing::Test {
  protected:
    // Tests that loop over cases call this again for a fresh state and plan. In settings it
    // assigns just speck, so counters there carry over from case to case unless the test sets
    // them.
    void SetUp() override {
        state = MakeStartState(1024, 768, false);
        // A symbol is 18 units on a strip of 216, so 36 is two symbols. A plain spin crawls
        // exactly that far after the snap and leaves the reels at 0.
        plan().StopTarget = {36, 36, 36};
        plan().MiddleRun = 36;
        settings.speck = 1;
    }

    SpinPlan& plan() { return state.SpinPlan; }

    // Runs ticks until the spin is over (SpinStep back at 0) and returns one record per tick.
    std::vector<TickRecord> PlaySpin() {
        state.SpinStep = kPreSpinWaitBase;
        // The middle reel's reach crawl is counted here and stands at its full length afterwards,
        // so the count must restart for a new spin.
        state.MiddleRunDone = 0;
        std::vector<TickRecord> ticks;
        while (state.SpinStep != kLotteryStep) {
            // The longest spin in these tests takes 825 ticks, so passing this cap means the steps
            // are looping. ADD_FAILURE is used because the fatal ASSERT macros do not compile in a
            // function that returns a value.
            if (ticks.size() > 10000) {
                ADD_FAILURE() << "the spin never ends";
                break;
            }
            // A new recorder for the tick keeps its events and counts from mixing with those of
            // earlier ticks.
            RecordingCallouts callouts;
            TickRecord record{};
            record.stepBefore = state.SpinStep;
            record.originBefore = state.DisplayOrigin;
            StepSpin(state, settings, callouts);
            record.stepAfter = state.SpinStep;
            record.reels = state.ReelPos;
            record.phase = state.DisplayPhase;
            record.origin = state.DisplayOrigin;
            record.composed = callouts.composeCount > 0;
            record.blanked = callouts.blankCount > 0;
            record.events = callouts.events;
            record.settings = settings;
            record.kakuhenMode = state.KakuhenMode;
            record.sessionSpins = state.SessionSpins;
            ticks.push_back(record);
        }
        return ticks;
    }

    // The tick whose SpinStep at the start was `step`.
    static const TickRecord& At(const std::vector<TickRecord>& ticks, std::int32_t step) {
        for (const TickRecord& t : ticks) {
            if (t.stepBefore == step) {
                return t;
            }
        }
        ADD_FAILURE() << "no tick at " << step;
        // The result refers into the caller's vector, which must outlive it. After a missing step
        // the first tick stands in, so further mismatches may follow the real failure.
        return ticks.front();
    }
    // Unlike At, this reports no failure, so a test can assert that a step was never reached.
    static bool Ran(const std::vector<TickRecord>& ticks, std::int32_t step) {
        for (const TickRecord& t : ticks) {
            if (t.stepBefore == step) {
                return true;
            }
        }
        return false;
    }

    EngineState state;
    Settings settings;
};

TEST_F(SpinFixture, FirstTickRunsTheLottery) {
    RecordingCallouts callouts;
    state.SpinStep = 0;
    StepSpin(state, settings, callouts);
    EXPECT_EQ(state.SpinStep, 1);
    EXPECT_EQ(callouts.composeCount, 0);
    EXPECT_TRUE(callouts.events.empty());
}

struct SpinLengthCase {
    bool mode;
    bool reach;
    bool hit;
    ReachKind kind;
    std::int32_t middleRun;
    int ticks;  // from the lottery's tick to the tick before the next lottery
};

// The plain 236 is 1 lottery tick, 20 of waiting, 212 of reel run, and 1 each for reach action,
// result and end. A missed reach has 175 ticks before its crawl, 1 to hand over and 50 of result,
// giving 249 plus MiddleRun. A hit's result lasts 320 ticks instead of 50, hence 519. The mode's
// jumps save 104 ticks on a plain spin but 86 on a reach, which does not take the last jump.
TEST_F(SpinFixture, WholeSpinTicks) {
    const SpinLengthCase cases[] = {
        {false, false, false, ReachKind::rkPlain, 36, 236},
        {true, false, false, ReachKind::rkPlain, 18, 132},
        // a reach demoted in the mode is played as a plain spin
        {true, false, false, ReachKind::rkSlowRoll, 18, 132},
        {false, true, false, ReachKind::rkPlain, 126, 249 + 126},
        {false, true, false, ReachKind::rkPlain, 324, 249 + 324},
        {true, true, false, ReachKind::rkPlain, 108, 163 + 108},
        {false, true, true, ReachKind::rkPlain, 306, 519 + 306},
        {true, true, true, ReachKind::rkPlain, 288, 433 + 288},
    };
    for (const SpinLengthCase& c : cases) {
        SetUp();
        state.KakuhenMode = c.mode;
        plan().IsReach = c.reach;
        plan().IsHit = c.hit;
        plan().ReachKind = c.kind;
        plan().MiddleRun = c.middleRun;
        const auto ticks = PlaySpin();
        // PlaySpin begins after the lottery, so its tick is added by hand.
        EXPECT_EQ(1 + static_cast<int>(ticks.size()), c.ticks)
            << "mode " << c.mode << " reach " << c.reach << " hit " << c.hit;
    }
}

TEST_F(SpinFixture, PreSpinWaitRestsTwentyTicksWithoutRedrawing) {
    const auto ticks = PlaySpin();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ticks[i].stepBefore, 1 + i);
        EXPECT_FALSE(ticks[i].composed);
        EXPECT_EQ(ticks[i].phase, DisplayPhase::dpIdle);
    }
    EXPECT_EQ(ticks[19].stepAfter, kReelRunBase);
}

TEST_F(SpinFixture, ModeJumpsShortenTheReelRun) {
    struct Jump {
        std::int32_t from;
        std::int32_t next;
    };
    // The jumps skip 50, 18, 18 and 18 steps. Outside the mode the same steps just advance by one.
    const Jump jumps[] = {{10018, 10069}, {10101, 10120}, {10138, 10157}, {10175, 10194}};
    for (bool mode : {false, true}) {
        SetUp();
        state.KakuhenMode = mode;
        const auto ticks = PlaySpin();
        for (const Jump& j : jumps) {
            EXPECT_EQ(At(ticks, j.from).stepAfter, mode ? j.next : j.from + 1) << j.from;
        }
    }
}

TEST_F(SpinFixture, ReelsSnapLeftRightMiddleAndCrawlOntoTheirStops) {
    plan().StopTarget = {216, 90, 18};
    const auto ticks = PlaySpin();
    // A stop of 216 is expected to read 216 after the snap, not 0.
    EXPECT_EQ(At(ticks, 10100).reels[kLeftReel], 216);
    EXPECT_EQ(At(ticks, 10137).reels[kRightReel], 18);
    EXPECT_EQ(At(ticks, 10174).reels[kMiddleReel], 90);
    // no reel moves after its crawl of two symbols
    EXPECT_EQ(At(ticks, 10136).reels[kLeftReel], 216 - 36);
    // The crawl moves one unit a tick for 36 ticks. From 18 that gives -18, which wraps round the
    // strip to 198.
    EXPECT_EQ(At(ticks, 10173).reels[kRightReel], 18 - 36 + 216);
    EXPECT_EQ(ticks.back().reels, (ReelTriple{180, 54, 198}));
    // The last move is at 10210; the hand-over tick at 10211 neither moves nor redraws.
    EXPECT_FALSE(At(ticks, 10211).composed);
    EXPECT_EQ(At(ticks, 10211).stepAfter, kReachActionBase);
}

TEST_F(SpinFixture, StartRunsAllReelsForwardAndReverseMiddle) {
    for (bool reverse : {false, true}) {
        SetUp();
        plan().MiddleReverse = reverse;
        const auto ticks = PlaySpin();
        const TickRecord& lastSlow = At(ticks, 10017);
        // After the 18 slow ticks the middle reel stands at 162 or 198, which is 18 units either
        // side of 180, depending on its direction.
        EXPECT_EQ(lastSlow.reels, (ReelTriple{180, reverse ? 198 : 162, 144}));
        EXPECT_EQ(lastSlow.phase, DisplayPhase::dpSpinning);
        // From this step all three reels lose 4 units a tick, including a middle reel that started
        // in reverse.
        EXPECT_EQ(At(ticks, 10018).reels, (ReelTriple{176, reverse ? 194 : 158, 140}));
        // the snap makes up for the reverse start
        EXPECT_EQ(ticks.back().reels[kMiddleReel], 0);
    }
}

struct OvershootCase {
    int reel;
    bool left;  // which flag
    std::int32_t snapAt, slideEnd, climbEnd;
};

TEST_F(SpinFixture, OvershootSlidesOneSymbolPastAndClimbsBack) {
    const OvershootCase cases[] = {
        {kLeftReel, true, 10100, 10127, 10136},
        {kRightReel, false, 10137, 10164, 10173},
    };
    for (const OvershootCase& c : cases) {
        for (bool flag : {false, true}) {
            SetUp();
            plan().StopTarget = {54, 36, 54};
            (c.left ? plan().LeftOvershoot : plan().RightOvershoot) = flag;
            const auto ticks = PlaySpin();
            EXPECT_EQ(At(ticks, c.snapAt).reels[c.reel], 54);
            // In the 27 ticks since the snap an overshooting reel moves 2 units a tick, from 54 to
            // 0, while a plain one moves 1 and is at 27.
            EXPECT_EQ(At(ticks, c.slideEnd).reels[c.reel], flag ? 0 : 54 - 27) << c.reel;
            // Nine ticks later both have met at 18: the overshooting reel climbed 2 a tick from 0,
            // the plain one crawled on from 27.
            EXPECT_EQ(At(ticks, c.climbEnd).reels[c.reel], 18) << c.reel;
        }
    }
}

TEST_F(SpinFixture, PlainSpinKeepsSpinningPhaseAndCountsOnce) {
    settings.hamaricount = 7;
    settings.allcount = 100;
    state.SessionSpins = 3;
    const auto ticks = PlaySpin();
    EXPECT_EQ(ticks.back().phase, DisplayPhase::dpSpinning);
    const TickRecord& result = At(ticks, kResultBase);
    EXPECT_TRUE(result.composed);
    EXPECT_EQ(result.events, (std::vector<std::string>{"info-panel"}));
    // A plain result lasts a single tick, whereas a missed reach stays in this phase for 50.
    EXPECT_EQ(result.stepAfter, kEndSpinStep);
    EXPECT_EQ(result.settings.hamaricount, 8);
    EXPECT_EQ(result.settings.allcount, 101);
    EXPECT_EQ(result.sessionSpins, 4);
    EXPECT_EQ(result.settings.fevercount, 0);
    // the end of the spin redraws and hands over to the next lottery
    EXPECT_TRUE(ticks.back().composed);
    EXPECT_EQ(ticks.back().stepBefore, kEndSpinStep);
}

TEST_F(SpinFixture, ReachCrawlCentresTheDisplayAndHandsOver) {
    plan().IsReach = true;
    plan().MiddleRun = 126;
    state.DisplayOrigin = {10, 20};
    const auto ticks = PlaySpin();
    const TickRecord& first = At(ticks, 10175);
    EXPECT_EQ(first.events, (std::vector<std::string>{"black-fill", "reach-sound"}));
    EXPECT_EQ(first.origin, state.HomeOrigin);
    EXPECT_EQ(first.phase, DisplayPhase::dpReach);
    EXPECT_TRUE(At(ticks, 10176).events.empty());
    // the crawl moves the middle reel 126 times, then hands over without moving
    EXPECT_EQ(At(ticks, 10300).reels[kMiddleReel],
              (At(ticks, 10174).reels[kMiddleReel] - 126 + 216) % 216);
    EXPECT_EQ(At(ticks, 10301).stepAfter, kReachActionBase);
    EXPECT_FALSE(At(ticks, 10301).composed);
    EXPECT_EQ(state.MiddleRunDone, 126);
    EXPECT_FALSE(Ran(ticks, 10302));
    // a missed reach keeps the reach phase through its result
    EXPECT_EQ(ticks.back().phase, DisplayPhase::dpReach);
}

TEST_F(SpinFixture, ReachFillsUnderTheDisplayWhereItStood) {
    plan().IsReach = true;
    state.DisplayOrigin = {10, 20};
    std::int32_t step = 0;
    RecordingCallouts callouts;
    // Starting right at the first reach tick keeps the recorder at hand, since TickRecord does not
    // hold the fill origins. The fill must use the old origin although the same tick moves the
    // display home.
    state.SpinStep = 10175;
    StepSpin(state, settings, callouts);
    step = state.SpinStep;
    EXPECT_EQ(step, 10176);
    ASSERT_EQ(callouts.fillOrigins.size(), 1u);
    EXPECT_EQ(callouts.fillOrigins[0], (ScreenPoint{10, 20}));
}

TEST_F(SpinFixture, MissedReachResult) {
    plan().IsReach = true;
    settings.hamaricount = 5;
    const auto ticks = PlaySpin();
    const TickRecord& e1 = At(ticks, kResultBase);
    EXPECT_EQ(e1.settings.hamaricount, 6);
    EXPECT_EQ(e1.sessionSpins, 1);
    EXPECT_TRUE(e1.events.empty());
    for (const TickRecord& t : ticks) {
        if (t.stepBefore >= kResultBase && t.stepBefore < kEndSpinStep) {
            // Counts the result's ticks from 1, so the single callout falls on the 21st and the
            // hand-over on the 50th.
            const int e = t.stepBefore - kResultBase + 1;
            EXPECT_TRUE(t.composed) << e;
            EXPECT_EQ(t.events.size(), e == 21 ? 1u : 0u) << e;
            EXPECT_EQ(t.stepAfter, e == 50 ? kEndSpinStep : t.stepBefore + 1) << e;
        }
    }
    EXPECT_EQ(ticks.back().settings.fevercount, 0);
}

TEST_F(SpinFixture, BigHitCelebration) {
    for (bool symbol : {false, true}) {
        SetUp();
        // The mode and kakustatus start opposite to the symbol drawn, so both must flip and a
        // missing update cannot pass unnoticed.
        state.KakuhenMode = !symbol;
        plan().IsReach = true;
        plan().IsHit = true;
        plan().KakuhenSymbol = symbol;
        plan().MiddleRun = symbol ? 306 : 288;
        settings.hamaricount = 41;
        settings.fevercount = 2;
        settings.kakustatus = !symbol;
        const auto ticks = PlaySpin();

        const TickRecord& celebrate = At(ticks, kResultBase + 20);  // t = 1
        EXPECT_EQ(celebrate.events,
                  (std::vector<std::string>{"fever-sound", "hit-line", "info-panel"}));
        EXPECT_EQ(celebrate.settings.fevercount, 3);
        // The saved kakustatus follows the symbol at the first celebration tick, 299 ticks before
        // KakuhenMode does.
        EXPECT_EQ(celebrate.settings.kakustatus, symbol);
        EXPECT_EQ(celebrate.kakuhenMode, !symbol);  // the mode changes only at the end
        EXPECT_EQ(celebrate.phase, DisplayPhase::dpFever);
        EXPECT_EQ(At(ticks, kResultBase + 19).phase, DisplayPhase::dpReach);

        const TickRecord& last = At(ticks, kResultBase + 319);  // t = 300
        EXPECT_EQ(last.events, (std::vector<std::string>{"hamari-reset", "info-panel"}));
        EXPECT_EQ(last.settings.hamaricount, 0);
        // The hit spin itself is still counted, 41 to 42, and the count is cleared only on the
        // last tick.
        EXPECT_EQ(At(ticks, kResultBase + 318).settings.hamaricount, 42);
        EXPECT_EQ(last.sessionSpins, 0);
        EXPECT_EQ(last.kakuhenMode, symbol);
        EXPECT_EQ(At(ticks, kResultBase + 318).kakuhenMode, !symbol);
        EXPECT_EQ(last.stepAfter, kEndSpinStep);
        EXPECT_FALSE(last.blanked);

        // the flash: black while t mod 30 is 16..29, reels otherwise
        int blanked = 0;
        for (int t = 1; t <= 300; ++t) {
            const TickRecord& tick = At(ticks, kResultBase + 19 + t);
            EXPECT_TRUE(tick.composed) << t;
            EXPECT_EQ(tick.blanked, t < 300 && t % 30 > 15) << t;
            blanked += tick.blanked;
        }
        // Each 30 ticks hold 14 black ones, and 300 ticks hold ten such rounds. The last tick,
        // with remainder 0, shows the reels.
        EXPECT_EQ(blanked, 140);
    }
}

TEST_F(SpinFixture, HitLineSeesTheModeTheHitWasDrawnIn) {
    state.KakuhenMode = true;
    plan().IsReach = plan().IsHit = true;
    plan().KakuhenSymbol = false;
    plan().LeftSymbol = 9;
    RecordingCallouts callouts;
    // This is the first celebration tick. The drawn symbol will end the mode, so a recorded true
    // proves that the line is reported before the mode changes.
    state.SpinStep = kResultBase + 20;
    ShowResult(state, settings, callouts);
    EXPECT_EQ(callouts.hitLineModes, (std::vector<bool>{true}));
    EXPECT_EQ(callouts.hitLineSymbols, (std::vector<int>{9}));
}

TEST_F(SpinFixture, CountersWrapInsteadOfOverflowing) {
    settings.hamaricount = std::numeric_limits<std::int32_t>::max();
    state.SpinStep = kResultBase;
    RecordingCallouts callouts;
    ShowResult(state, settings, callouts);
    // Signed overflow is undefined behaviour in C++, so the increment has to wrap by explicit
    // means and not by a plain addition.
    EXPECT_EQ(settings.hamaricount, std::numeric_limits<std::int32_t>::min());
}

TEST_F(SpinFixture, OutOfRangeStepsEndTheSpin) {
    for (std::int32_t step :
         {-1, 209'999 + 1, kEndSpinStep, std::numeric_limits<std::int32_t>::max()}) {
        RecordingCallouts callouts;
        state.SpinStep = step;
        StepSpin(state, settings, callouts);
        // Negative steps and steps from 210000 up take the same path as kEndSpinStep: one redraw,
        // then the lottery.
        EXPECT_EQ(state.SpinStep, kLotteryStep) << step;
        EXPECT_EQ(callouts.composeCount, 1);
    }
}

TEST_F(SpinFixture, PlainReachAndDemotedReachSkipTheAction) {
    struct Case {
        bool reach;
        ReachKind kind;
    };
    // The kind counts only when IsReach is set, so a demoted reach keeps its kind but is passed
    // over in one tick, like a plain reach.
    for (const Case& c : {Case{true, ReachKind::rkPlain}, Case{false, ReachKind::rkSurge}}) {
        RecordingCallouts callouts;
        plan().IsReach = c.reach;
        plan().ReachKind = c.kind;
        state.SpinStep = kReachActionBase;
        StepSpin(state, settings, callouts);
        EXPECT_EQ(state.SpinStep, kResultBase);
        EXPECT_EQ(callouts.composeCount, 0);
    }
}

}  // namespace
}  // namespace kugidama
