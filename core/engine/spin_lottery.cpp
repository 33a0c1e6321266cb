#include "core/engine/spin_lottery.h"

#include <array>
#include <cstddef>

#include "core/engine/machine_types.h"
#include "core/engine/random_generator.h"
#include "core/engine/reach_kinds.h"
#include "core/engine/reel_motion.h"
#include "core/engine/spin_phases.h"

namespace kugidama {

namespace {

// The reach-action draw c in 0..99 picks the first kind whose bound lies above c: each column's
// running sums of the table's percents.
using ReachKindBounds = std::array<std::uint32_t, kReachKindCount>;
constexpr ReachKindBounds BoundsOf(ReachColumn column) {
    ReachKindBounds bounds{};
    std::uint32_t sum = 0;
    for (std::size_t kind = 0; kind < kReachKinds.size(); ++kind) {
        sum += kReachKinds[kind].PercentIn(column);
        bounds[kind] = sum;
    }
    return bounds;
}
constexpr ReachKindBounds kReachKindsOnMiss = BoundsOf(ReachColumn::kMiss);
constexpr ReachKindBounds kReachKindsOnHitModeOff = BoundsOf(ReachColumn::kHitModeOff);
constexpr ReachKindBounds kReachKindsOnHitModeOn = BoundsOf(ReachColumn::kHitModeOn);

ReachKind ReachKindFor(const ReachKindBounds& bounds, std::uint32_t c) {
    for (std::size_t kind = 0; kind < bounds.size(); ++kind) {
        if (c < bounds[kind]) {
            return kReachKinds[kind].kind;
        }
    }
    return ReachKind::rkAllRoll;  // c is below 100, so the last bound always catches it
}

// Effect flags by the draw d in 0..99, one row per range of d, one column per kind of spin.
enum EffectBits : std::uint8_t { kM = 1, kL = 2, kR = 4 };
enum EffectColumn : std::size_t { kNoReach, kMissReachPlain, kMissReachAction, kHit };
struct EffectRow {
    std::uint32_t lastD;
    std::array<std::uint8_t, 4> flags;
};
constexpr std::array<EffectRow, 11> kEffects{{
    {49, {0, 0, 0, 0}},
    {54, {0, kR, kR, kR}},
    {59, {0, kR, kL, kL}},
    {64, {0, kR, kM, kM}},
    {69, {0, kR, kM, kL | kR}},
    {79, {0, kL, kL | kR, kM | kR}},
    {89, {0, kL, kM | kR, kM | kL}},
    {93, {0, kL | kR, kM | kL, kM | kL | kR}},
    {95, {kR, kL | kR, kM | kL, kM | kL | kR}},
    {97, {kL, kL | kR, kM | kL, kM | kL | kR}},
    {99, {kL | kR, kL | kR, kM | kL, kM | kL | kR}},
}};

std::uint8_t EffectsFor(EffectColumn column, std::uint32_t d) {
    for (const EffectRow& row : kEffects) {
        if (d <= row.lastD) {
            return row.flags[column];
        }
    }
    return 0;
}

// How far the middle reel crawls in a reach, by (LeftSymbol - MiddleSymbol) mod 12: it is set
// five symbols behind the pair and must come to rest on its own symbol.
constexpr std::array<std::int32_t, 12> kReachCrawlBySymbolGap{306, 288, 270, 252, 234, 216,
                                                              198, 180, 162, 144, 126, 324};
// Reach actions start one symbol past the reach symbol, a long turn and a half away.
constexpr std::int32_t kReachCrawlForAction = 324;
// The pair stops three symbols ahead of where the middle reel is set for its crawl.
constexpr std::int32_t kReachMiddleSetBack = 3 * kPositionsPerSymbol;
// How far each reel crawls after its snap: two symbols, one in the mode's faster pace.
constexpr std::int32_t kStopCrawlModeOff = 2 * kPositionsPerSymbol;
constexpr std::int32_t kStopCrawlModeOn = kPositionsPerSymbol;
constexpr std::uint32_t kReachShiftChoices = 4;
constexpr std::int32_t kReachShiftMin = 3;

constexpr std::int32_t NextSymbol(std::int32_t s) {
    return (s + 1) % kSymbolsPerReel;
}

std::int32_t WrapTarget(std::int32_t target) {
    return target > kPositionsPerTurn ? target - kPositionsPerTurn : target;
}

// The draw steps, in the order the lottery runs them: the order of the generator calls is part of
// how the machine plays, so no step may draw before the one above it.

// Resets the spin's counters and ends a time-short mode whose spins are used up, before the odds
// are chosen: the spin after the last covered one is drawn outside the mode.
void StartLottery(EngineState& state, const MachineType& type) {
    state.MiddleRunDone = 0;
    if (type.timeShortSpins > 0 && state.SessionSpins == type.timeShortSpins) {
        state.KakuhenMode = false;
    }
    state.DisplayPhase = DisplayPhase::dpIdle;
    state.SpinStep = kPreSpinWaitBase;
}

void DrawHit(EngineState& state, const MachineType& type) {
    const std::uint32_t odds = state.KakuhenMode ? type.oddsModeOn : type.oddsModeOff;
    state.SpinPlan.IsHit = RandomBelow(state, odds) == 0;
}

// Every hit is played as a reach, but the reach draw is made all the same.
void DrawReach(EngineState& state, const MachineType& type) {
    state.SpinPlan.IsReach = RandomBelow(state, type.reachDraw) == 0 || state.SpinPlan.IsHit;
}

// A reach without a hit uses the same column in either mode; without a reach nothing is drawn.
void DrawReachKind(EngineState& state) {
    SpinPlan& plan = state.SpinPlan;
    if (!plan.IsReach) {
        plan.ReachKind = ReachKind::rkPlain;
        return;
    }
    const std::uint32_t c = RandomBelow(state, 100);
    const ReachKindBounds& bounds = !plan.IsHit         ? kReachKindsOnMiss
                                    : state.KakuhenMode ? kReachKindsOnHitModeOn
                                                        : kReachKindsOnHitModeOff;
    plan.ReachKind = ReachKindFor(bounds, c);
}

// Always drawn, then dropped in the mode whose short reel run has no room for them.
void DrawEffects(EngineState& state) {
    SpinPlan& plan = state.SpinPlan;
    const std::uint32_t d = RandomBelow(state, 100);
    const EffectColumn column = plan.IsHit                             ? kHit
                                : !plan.IsReach                        ? kNoReach
                                : plan.ReachKind == ReachKind::rkPlain ? kMissReachPlain
                                                                       : kMissReachAction;
    const std::uint8_t effects = state.KakuhenMode ? 0 : EffectsFor(column, d);
    plan.MiddleReverse = (effects & kM) != 0;
    plan.LeftOvershoot = (effects & kL) != 0;
    plan.RightOvershoot = (effects & kR) != 0;
}

// All three draws happen whatever the spin needs.
void DrawSymbols(EngineState& state) {
    SpinPlan& plan = state.SpinPlan;
    const auto a = static_cast<std::int32_t>(RandomBelow(state, kSymbolsPerReel));
    const auto b = static_cast<std::int32_t>(RandomBelow(state, kSymbolsPerReel));
    const auto e = static_cast<std::int32_t>(RandomBelow(state, kSymbolsPerReel));
    plan.LeftSymbol = a;
    if (plan.IsHit) {
        plan.MiddleSymbol = a;
        plan.RightSymbol = a;
    } else if (plan.IsReach) {
        plan.RightSymbol = a;
        plan.MiddleSymbol = b == a ? NextSymbol(a) : b;
    } else {
        plan.MiddleSymbol = b;
        plan.RightSymbol = e == a ? NextSymbol(a) : e;
    }
    if (plan.ReachKind == ReachKind::rkAllRoll) {
        plan.MiddleSymbol = plan.LeftSymbol;
    }
}

// The mode's weakest reaches are played as plain spins, equal outer symbols and all.
void DemoteWeakReachInMode(EngineState& state) {
    SpinPlan& plan = state.SpinPlan;
    if (state.KakuhenMode && plan.IsReach && !plan.IsHit &&
        kReachKinds[static_cast<std::size_t>(plan.ReachKind)].plainWhenMissedInMode) {
        plan.IsReach = false;
    }
}

void DrawModeSymbol(EngineState& state, const MachineType& type) {
    SpinPlan& plan = state.SpinPlan;
    if (type.modeSymbols != ModeSymbols::kNotDrawn) {
        plan.KakuhenSymbol = IsModeSymbol(type.modeSymbols, plan.LeftSymbol);
    }
}

// After a hit on a mode symbol the next hit keeps the mode whatever its symbol; that hit still
// shows its own, plain symbol.
void ApplyContinuationCredit(EngineState& state) {
    SpinPlan& plan = state.SpinPlan;
    if (plan.KakuhenSymbol) {
        state.ContinuationCredit = 1;
    } else if (state.ContinuationCredit > 0) {
        --state.ContinuationCredit;
        plan.KakuhenSymbol = true;
    }
}

// Once `limiterChain` hits in a row have kept the mode, the next mode symbol is shown on the next
// symbol, which never changes the mode. A chain that ends with a plain hit leaves the count as it
// stands.
void ApplyLimiter(EngineState& state, std::int32_t limiterChain) {
    SpinPlan& plan = state.SpinPlan;
    if (plan.KakuhenSymbol && state.LimiterCount >= limiterChain) {
        state.LimiterCount = 0;
        plan.KakuhenSymbol = false;
        plan.LeftSymbol = NextSymbol(plan.LeftSymbol);
        plan.MiddleSymbol = plan.LeftSymbol;
        plan.RightSymbol = plan.LeftSymbol;
    }
    if (plan.KakuhenSymbol) {
        ++state.LimiterCount;
    }
}

// Only a hit decides the mode after it, and the type's rules may overrule its symbol.
void ApplyHitRules(EngineState& state, const MachineType& type) {
    if (!state.SpinPlan.IsHit) {
        return;
    }
    DrawModeSymbol(state, type);
    if (type.continuationCredit) {
        ApplyContinuationCredit(state);
    }
    if (type.limiterChain > 0) {
        ApplyLimiter(state, type.limiterChain);
    }
}

// The two actions that move the outer reels start that many symbols early.
bool IsShiftedReach(ReachKind kind) {
    return kind == ReachKind::rkLeapfrog || kind == ReachKind::rkAllRoll;
}

void DrawReachShift(EngineState& state) {
    if (IsShiftedReach(state.SpinPlan.ReachKind)) {
        state.SpinPlan.ReachShift =
            static_cast<std::int32_t>(RandomBelow(state, kReachShiftChoices)) + kReachShiftMin;
    }
}

// The symbol a reel stops on: its outcome, or ReachShift symbols before it for a shifted reach.
std::int32_t StopSymbol(const SpinPlan& plan, std::int32_t symbol) {
    if (!IsShiftedReach(plan.ReachKind)) {
        return symbol;
    }
    const std::int32_t s = symbol - plan.ReachShift;
    return s < 0 ? s + kSymbolsPerReel : s;
}

// Each reel is set its stop crawl behind its stop symbol, so the crawl brings it to rest there.
void SetStopTargets(EngineState& state) {
    SpinPlan& plan = state.SpinPlan;
    const std::int32_t crawl = state.KakuhenMode ? kStopCrawlModeOn : kStopCrawlModeOff;
    plan.StopTarget[kLeftReel] =
        WrapTarget(RestPosition(StopSymbol(plan, plan.LeftSymbol)) + crawl);
    plan.StopTarget[kMiddleReel] =
        WrapTarget(RestPosition(StopSymbol(plan, plan.MiddleSymbol)) + crawl);
    plan.StopTarget[kRightReel] =
        WrapTarget(RestPosition(StopSymbol(plan, plan.RightSymbol)) + crawl);
    plan.MiddleRun = crawl;
}

// In a reach the middle reel is set behind the pair and crawls onto its symbol, or for an action
// onto the symbol past the reach symbol; the all-roll keeps the plain stops.
void SetReachCrawl(EngineState& state) {
    SpinPlan& plan = state.SpinPlan;
    if (!plan.IsReach || plan.ReachKind == ReachKind::rkAllRoll) {
        return;
    }
    plan.StopTarget[kMiddleReel] = WrapTarget(plan.StopTarget[kLeftReel] + kReachMiddleSetBack);
    const std::int32_t gap =
        ((plan.LeftSymbol - plan.MiddleSymbol) % kSymbolsPerReel + kSymbolsPerReel) %
        kSymbolsPerReel;
    plan.MiddleRun =
        plan.ReachKind != ReachKind::rkPlain ? kReachCrawlForAction : kReachCrawlBySymbolGap[gap];
    if (state.KakuhenMode) {
        plan.MiddleRun -= kPositionsPerSymbol;
    }
}

}  // namespace

void SpinLottery(EngineState& state, const Settings& settings) {
    const MachineType& type = MachineTypeFor(settings.speck);
    StartLottery(state, type);
    DrawHit(state, type);
    DrawReach(state, type);
    DrawReachKind(state);
    DrawEffects(state);
    DrawSymbols(state);
    DemoteWeakReachInMode(state);
    ApplyHitRules(state, type);
    DrawReachShift(state);
    SetStopTargets(state);
    SetReachCrawl(state);
}

}  // namespace kugidama
