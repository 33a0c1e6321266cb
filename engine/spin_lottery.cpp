#include "engine/spin_lottery.h"

#include <array>
#include <cstddef>

#include "engine/random_generator.h"
#include "engine/reel_motion.h"
#include "engine/spin_phases.h"

namespace kugidama {

namespace {

using ModeSymbols = MachineSpec::ModeSymbols;

constexpr MachineSpec kTypeA{351, 40, 15, ModeSymbols::kOneToSeven};
constexpr MachineSpec kTypeB{301, 35, 15, ModeSymbols::kOdd};
constexpr MachineSpec kTypeC{256, 30, 15, ModeSymbols::kOdd};
constexpr MachineSpec kTypeD{200, 200, 15, ModeSymbols::kOneToSeven};
constexpr MachineSpec kTypeE{67, 67, 10, ModeSymbols::kNone};
constexpr MachineSpec kTypeX{20, 10, 5, ModeSymbols::kOdd};
// An unknown machine spec is not rejected: odds 0 make every spin a hit.
constexpr MachineSpec kUnknownSpec{0, 0, 15, ModeSymbols::kNotDrawn};

constexpr std::uint8_t kSpeckTypeA = 1;
constexpr std::uint8_t kSpeckTypeC = 3;
constexpr std::uint8_t kSpeckTypeD = 4;

// Type D's time-short mode covers exactly the 200 spins after the hit that started it.
constexpr std::int32_t kTimeShortSpins = 200;
constexpr std::int32_t kLimiterMaxChain = 4;

// Reach action by the draw c in 0..99: the first kind whose bound lies above c. One column per
// kind of spin; a hit in the mode never plays kinds 0 and 1.
using ReachKindBounds = std::array<std::uint32_t, 8>;
constexpr ReachKindBounds kReachKindsOnMiss{40, 50, 60, 70, 80, 90, 95, 100};
constexpr ReachKindBounds kReachKindsOnHitModeOff{5, 10, 20, 30, 45, 60, 80, 100};
constexpr ReachKindBounds kReachKindsOnHitModeOn{0, 0, 10, 20, 35, 50, 75, 100};

ReachKind ReachKindFor(const ReachKindBounds& bounds, std::uint32_t c) {
    for (std::size_t kind = 0; kind < bounds.size(); ++kind) {
        if (c < bounds[kind]) {
            return static_cast<ReachKind>(kind);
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

bool IsModeSymbol(ModeSymbols rule, std::int32_t symbol) {
    switch (rule) {
        case ModeSymbols::kOneToSeven:
            return symbol == 1 || symbol == 3 || symbol == 5 || symbol == 7;
        case ModeSymbols::kOdd:
            return symbol % 2 == 1;
        case ModeSymbols::kNone:
        case ModeSymbols::kNotDrawn:
            break;
    }
    return false;
}

}  // namespace

MachineSpec MachineSpecFor(std::uint8_t speck) {
    switch (speck) {
        case 1:
            return kTypeA;
        case 2:
            return kTypeB;
        case 3:
            return kTypeC;
        case 4:
            return kTypeD;
        case 5:
            return kTypeE;
        case 9:
            return kTypeX;
        default:
            return kUnknownSpec;
    }
}

void SpinLottery(EngineState& state, const Settings& settings) {
    SpinPlan& plan = state.SpinPlan;
    const MachineSpec spec = MachineSpecFor(settings.speck);

    state.MiddleRunDone = 0;
    if (settings.speck == kSpeckTypeD && state.SessionSpins == kTimeShortSpins) {
        state.KakuhenMode = false;
    }
    state.DisplayPhase = DisplayPhase::dpIdle;
    state.SpinStep = kPreSpinWaitBase;

    // Hit and reach.
    plan.IsHit = RandomBelow(state, state.KakuhenMode ? spec.oddsModeOn : spec.oddsModeOff) == 0;
    plan.IsReach = RandomBelow(state, spec.reachDraw) == 0 || plan.IsHit;

    // Reach action. A reach without a hit uses the same column in either mode.
    if (plan.IsReach) {
        const std::uint32_t c = RandomBelow(state, 100);
        const ReachKindBounds& bounds = !plan.IsHit         ? kReachKindsOnMiss
                                        : state.KakuhenMode ? kReachKindsOnHitModeOn
                                                            : kReachKindsOnHitModeOff;
        plan.ReachKind = ReachKindFor(bounds, c);
    } else {
        plan.ReachKind = ReachKind::rkPlain;
    }

    // Effects, always drawn, then dropped in the mode whose short reel run has no room for them.
    const std::uint32_t d = RandomBelow(state, 100);
    const EffectColumn column = plan.IsHit                             ? kHit
                                : !plan.IsReach                        ? kNoReach
                                : plan.ReachKind == ReachKind::rkPlain ? kMissReachPlain
                                                                       : kMissReachAction;
    const std::uint8_t effects = state.KakuhenMode ? 0 : EffectsFor(column, d);
    plan.MiddleReverse = (effects & kM) != 0;
    plan.LeftOvershoot = (effects & kL) != 0;
    plan.RightOvershoot = (effects & kR) != 0;

    // Symbols: all three draws happen whatever the spin needs.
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

    // The mode's weakest reaches are played as plain spins, equal outer symbols and all.
    if (state.KakuhenMode && plan.IsReach && !plan.IsHit &&
        (plan.ReachKind == ReachKind::rkPlain || plan.ReachKind == ReachKind::rkSlowRoll)) {
        plan.IsReach = false;
    }

    if (plan.IsHit) {
        if (spec.modeSymbols != ModeSymbols::kNotDrawn) {
            plan.KakuhenSymbol = IsModeSymbol(spec.modeSymbols, plan.LeftSymbol);
        }
        if (settings.speck == kSpeckTypeA) {
            if (plan.KakuhenSymbol) {
                state.ContinuationCredit = 1;
            } else if (state.ContinuationCredit > 0) {
                --state.ContinuationCredit;
                plan.KakuhenSymbol = true;
            }
        }
        if (settings.speck == kSpeckTypeC) {
            if (plan.KakuhenSymbol && state.LimiterCount >= kLimiterMaxChain) {
                // The limiter shows the hit on the next symbol, which never changes the mode.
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
    }

    // The two actions that move the outer reels start that many symbols early.
    const bool shifted =
        plan.ReachKind == ReachKind::rkLeapfrog || plan.ReachKind == ReachKind::rkAllRoll;
    if (shifted) {
        plan.ReachShift =
            static_cast<std::int32_t>(RandomBelow(state, kReachShiftChoices)) + kReachShiftMin;
    }
    const auto stopSymbol = [&](std::int32_t symbol) {
        if (!shifted) {
            return symbol;
        }
        const std::int32_t s = symbol - plan.ReachShift;
        return s < 0 ? s + kSymbolsPerReel : s;
    };

    const std::int32_t crawl = state.KakuhenMode ? kStopCrawlModeOn : kStopCrawlModeOff;
    plan.StopTarget[kLeftReel] = WrapTarget(RestPosition(stopSymbol(plan.LeftSymbol)) + crawl);
    plan.StopTarget[kMiddleReel] = WrapTarget(RestPosition(stopSymbol(plan.MiddleSymbol)) + crawl);
    plan.StopTarget[kRightReel] = WrapTarget(RestPosition(stopSymbol(plan.RightSymbol)) + crawl);
    plan.MiddleRun = crawl;

    if (plan.IsReach && plan.ReachKind != ReachKind::rkAllRoll) {
        plan.StopTarget[kMiddleReel] = WrapTarget(plan.StopTarget[kLeftReel] + kReachMiddleSetBack);
        const std::int32_t gap =
            ((plan.LeftSymbol - plan.MiddleSymbol) % kSymbolsPerReel + kSymbolsPerReel) %
            kSymbolsPerReel;
        plan.MiddleRun = plan.ReachKind != ReachKind::rkPlain ? kReachCrawlForAction
                                                              : kReachCrawlBySymbolGap[gap];
        if (state.KakuhenMode) {
            plan.MiddleRun -= kPositionsPerSymbol;
        }
    }
}

}  // namespace kugidama
