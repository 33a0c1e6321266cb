#include "core/engine/spin_sequencer.h"

#include <array>
#include <cstddef>

#include "core/engine/reach_actions.h"
#include "core/engine/reel_motion.h"
#include "core/engine/spin_lottery.h"

namespace kugidama {

namespace {

// Ticks of rest between the lottery and the reel start.
constexpr std::int32_t kPreSpinWaitTicks = 20;

// What one reel does on a tick of the reel run: snap to its stop target, or move by delta (0 holds
// it still), or by deltaWithEffect while the spin's effect flag is on.
enum Effect : std::uint8_t { kNoEffect, kMiddleReverse, kLeftOvershoot, kRightOvershoot };
struct ReelMove {
    bool snap = false;
    std::int32_t delta = 0;
    Effect effect = kNoEffect;
    std::int32_t deltaWithEffect = 0;
};
constexpr ReelMove Still() {
    return {};
}
constexpr ReelMove Snap() {
    return {true, 0, kNoEffect, 0};
}
constexpr ReelMove Move(std::int32_t delta) {
    return {false, delta, kNoEffect, delta};
}
constexpr ReelMove MoveUnless(std::int32_t delta, Effect effect, std::int32_t deltaWithEffect) {
    return {false, delta, effect, deltaWithEffect};
}

// A run of reel-run steps that do the same thing each tick. In the mode, the first tick of a
// window jumps ahead by modeJump, so the window is that many ticks shorter.
struct ReelRunWindow {
    std::int32_t first;
    std::int32_t last;
    std::int32_t modeJump;
    std::array<ReelMove, 3> reels;  // left, middle, right
};

// The reels start slowly, run fast, and stop left, right, middle: each outer reel is snapped to
// its stop target and crawls two symbols (one in the mode) onto its symbol, an overshoot sliding
// one symbol past first and climbing back; the middle reel is snapped last.
constexpr std::array<ReelRunWindow, 9> kReelRun{{
    {10000, 10017, 0, {Move(-1), MoveUnless(-1, kMiddleReverse, +1), Move(-1)}},
    {10018, 10099, 50, {Move(-4), Move(-4), Move(-4)}},
    {10100, 10100, 0, {Snap(), Move(-4), Move(-4)}},
    {10101, 10127, 18, {MoveUnless(-1, kLeftOvershoot, -2), Move(-4), Move(-4)}},
    {10128, 10136, 0, {MoveUnless(-1, kLeftOvershoot, +2), Move(-4), Move(-4)}},
    {10137, 10137, 0, {Still(), Move(-4), Snap()}},
    {10138, 10164, 18, {Still(), Move(-4), MoveUnless(-1, kRightOvershoot, -2)}},
    {10165, 10173, 0, {Still(), Move(-4), MoveUnless(-1, kRightOvershoot, +2)}},
    {10174, 10174, 0, {Still(), Snap(), Still()}},
}};
// The first window is the reels' slow start, while the display still drifts.
constexpr std::int32_t kSpinningLast = 10017;
// After the middle snap: a plain spin crawls the middle reel onto its symbol in the same manner,
// a reach hands it to the slow reach crawl.
constexpr std::int32_t kMiddleCrawlStart = 10175;
constexpr ReelRunWindow kPlainMiddleCrawl{10175, 10210, 18, {Still(), Move(-1), Still()}};

// The windows cover every step from the reel start to the middle snap, one after the other.
static_assert([] {
    std::int32_t next = kReelRunBase;
    for (const ReelRunWindow& window : kReelRun) {
        if (window.first != next || window.last < window.first) {
            return false;
        }
        next = window.last + 1;
    }
    return next == kMiddleCrawlStart;
}());

// Which window of kReelRun plays each step up to the middle snap; a lookup instead of a search,
// since the reel run is most of every spin's ticks.
constexpr auto kReelRunWindowAt = [] {
    std::array<std::uint8_t, kMiddleCrawlStart - kReelRunBase> index{};
    for (std::size_t w = 0; w < kReelRun.size(); ++w) {
        for (std::int32_t step = kReelRun[w].first; step <= kReelRun[w].last; ++step) {
            index[static_cast<std::size_t>(step - kReelRunBase)] = static_cast<std::uint8_t>(w);
        }
    }
    return index;
}();

// The result phase, counted in result ticks e = 1, 2, ... and celebration ticks t = e - 20.
constexpr std::int32_t kResultPauseTicks = 20;
constexpr std::int32_t kMissedReachEnd = 30;
constexpr std::int32_t kFeverEnd = 300;
// The flash: reels shown while t mod 30 is 0..15, black for the rest of each cycle.
constexpr std::int32_t kFlashCycle = 30;
constexpr std::int32_t kFlashShownUpTo = 15;

// Play one tick of a reel-run window whose value at the start of the tick was `step`.
void PlayReelRunWindow(EngineState& state, const ReelRunWindow& window, std::int32_t step,
                       EngineCallouts& callouts) {
    if (state.KakuhenMode && step == window.first) {
        state.SpinStep += window.modeJump;
    }
    const SpinPlan& plan = state.SpinPlan;
    const std::array<bool, 4> effectOn{false, plan.MiddleReverse, plan.LeftOvershoot,
                                       plan.RightOvershoot};
    for (int reel = kLeftReel; reel <= kRightReel; ++reel) {
        const ReelMove& move = window.reels[reel];
        std::int32_t position = state.ReelPos[reel];
        MoveReel(position, effectOn[move.effect] ? move.deltaWithEffect : move.delta);
        state.ReelPos[reel] = move.snap ? plan.StopTarget[reel] : position;
    }
    callouts.ComposeReels(state);
}

// One tick of the reach crawl: the display stands centred while the middle reel crawls MiddleRun
// positions; the tick after the last one hands over to the reach action.
void PlayReachCrawl(EngineState& state, std::int32_t step, EngineCallouts& callouts) {
    if (step == kMiddleCrawlStart) {
        // The display jumps home now; clear its old place first so nothing is left behind.
        callouts.FillUnderDisplay(state.DisplayOrigin);
        callouts.StartReachSound();
    }
    state.DisplayOrigin = state.HomeOrigin;
    state.DisplayPhase = DisplayPhase::dpReach;
    if (state.MiddleRunDone == state.SpinPlan.MiddleRun) {
        state.SpinStep = kReachActionBase;
        return;
    }
    MoveReel(state.ReelPos[kMiddleReel], -1);
    callouts.ComposeReels(state);
    ++state.MiddleRunDone;
}

// The reach action of each ReachKind, by its number; rkPlain has none.
using ReachAction = void (*)(EngineState&, EngineCallouts&);
constexpr std::array<ReachAction, 8> kReachActions{
    nullptr, rkSlowRoll, rkStepRoll, rkRock, rkSurge, rkCountdown, rkLeapfrog, rkAllRoll,
};
static_assert(kReachActions.size() == static_cast<std::size_t>(ReachKind::rkAllRoll) + 1);

// Counters are signed 32-bit and wrap like the machine's own arithmetic instead of overflowing.
void CountUp(std::int32_t& counter) {
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

}  // namespace

void StepSpin(EngineState& state, Settings& settings, EngineCallouts& callouts) {
    const std::int32_t step = state.SpinStep;
    if (step == kLotteryStep) {
        SpinLottery(state, settings);
    } else if (step >= kPreSpinWaitBase && step <= kPreSpinWaitLast) {
        PreSpinWait(state);
    } else if (step >= kReelRunBase && step <= kReelRunLast) {
        RunReels(state, callouts);
    } else if (step >= kReachActionBase && step <= kReachActionLast) {
        PlayReach(state, callouts);
    } else if (step >= kResultBase && step <= kResultLast) {
        ShowResult(state, settings, callouts);
    } else {
        EndSpin(state, callouts);
    }
}

void PreSpinWait(EngineState& state) {
    state.DisplayPhase = DisplayPhase::dpIdle;
    ++state.SpinStep;
    if (state.SpinStep > kPreSpinWaitBase - 1 + kPreSpinWaitTicks) {
        state.SpinStep = kReelRunBase;
    }
}

void RunReels(EngineState& state, EngineCallouts& callouts) {
    const std::int32_t step = state.SpinStep;
    ++state.SpinStep;
    if (step <= kSpinningLast) {
        state.DisplayPhase = DisplayPhase::dpSpinning;
    }
    if (step < kMiddleCrawlStart) {
        const std::size_t window = kReelRunWindowAt[static_cast<std::size_t>(step - kReelRunBase)];
        PlayReelRunWindow(state, kReelRun[window], step, callouts);
        return;
    }
    if (state.SpinPlan.IsReach) {
        PlayReachCrawl(state, step, callouts);
    } else if (step <= kPlainMiddleCrawl.last) {
        PlayReelRunWindow(state, kPlainMiddleCrawl, step, callouts);
    } else {
        state.SpinStep = kReachActionBase;
    }
}

void PlayReach(EngineState& state, EngineCallouts& callouts) {
    const auto kind = static_cast<std::size_t>(state.SpinPlan.ReachKind);
    if (!state.SpinPlan.IsReach || kind >= kReachActions.size() || kReachActions[kind] == nullptr) {
        // rkPlain, and any kind without an action: the crawl already left the reels where they end.
        state.SpinStep = kResultBase;
        return;
    }
    kReachActions[kind](state, callouts);
}

void ShowResult(EngineState& state, Settings& settings, EngineCallouts& callouts) {
    const SpinPlan& plan = state.SpinPlan;
    ++state.SpinStep;
    callouts.ComposeReels(state);
    const std::int32_t e = state.SpinStep - kResultBase;
    const std::int32_t t = e - kResultPauseTicks;

    if (e == 1) {
        CountUp(state.SessionSpins);
        CountUp(settings.hamaricount);
        CountUp(settings.allcount);
    }
    if (!plan.IsReach) {
        callouts.UpdateInfoPanel(settings);
        state.SpinStep = kEndSpinStep;
        return;
    }
    if (t <= 0) {
        return;  // the reels rest a moment before the outcome counts
    }
    if (t == 1 && plan.IsHit) {
        // A sound that fails to start never holds back the record of the hit.
        callouts.StartFeverSound();
        callouts.AppendHitLine(state);
        CountUp(settings.fevercount);
        settings.kakustatus = plan.KakuhenSymbol;
    }
    if (t == 1) {
        callouts.UpdateInfoPanel(settings);
    }
    if (!plan.IsHit) {
        if (t >= kMissedReachEnd) {
            state.SpinStep = kEndSpinStep;
        }
        return;
    }
    state.DisplayPhase = DisplayPhase::dpFever;
    if (t >= kFeverEnd) {
        callouts.ResetHigherHamariDigits();
        settings.hamaricount = 0;
        callouts.UpdateInfoPanel(settings);
        state.SessionSpins = 0;
        state.KakuhenMode = plan.KakuhenSymbol;
        state.SpinStep = kEndSpinStep;
        return;
    }
    if (t % kFlashCycle > kFlashShownUpTo) {
        callouts.BlankDisplayBuffer();
    }
}

void EndSpin(EngineState& state, EngineCallouts& callouts) {
    callouts.ComposeReels(state);
    state.SpinStep = kLotteryStep;
}

}  // namespace kugidama
