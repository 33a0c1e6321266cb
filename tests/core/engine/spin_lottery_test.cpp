/*
 * Checks how one lottery turns a run of random draws into the plan of a spin: hit, reach action,
 * effects, symbols, stop targets and crawl lengths. RunLottery keeps the state before and after
 * one call, and Replay repeats the generator calls from the same starting seed, so a test can hold
 * the plan against the numbers behind it. Find tries seeds from 0 upwards until a lottery has the
 * wanted features, which makes the examples repeatable. Tests over several hits pass the state
 * left by one lottery on to the next, because the credit, the limiter count and the mode symbol
 * live there.
 */
#include "core/engine/spin_lottery.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "core/engine/random_generator.h"
#include "core/engine/reel_motion.h"
#include "core/engine/spin_phases.h"

namespace kugidama {
namespace {

// These are the numbers stored in Settings::speck. Type X has the shortest odds of the six, so the
// tests that look for rare combinations mostly use it to keep the search for a seed short.
constexpr std::uint8_t kTypeA = 1, kTypeB = 2, kTypeC = 3, kTypeD = 4, kTypeE = 5, kTypeX = 9;

// The numbers the lottery drew, replayed from the seed it started with. Which draws happen at all
// follows from the draws themselves (a reach draws the action, kinds 6 and 7 draw the shift).
struct Draws {
    bool hit = false;
    bool reach = false;
    int c = -1;  // reach action draw, -1 when not drawn
    int d = 0;
    int a = 0, b = 0, e = 0;
    // -1 marks a shift that was not drawn and must stay distinct from 0, because a drawn 0 stands
    // for a shift of 3 symbols.
    int shift = -1;
    std::uint32_t seedAfter = 0;
};

// Works on a copy of the state, so `before` keeps its seed. The caller has to say whether a shift
// was drawn, since the replay does not work out the action from its draw. The order of the calls
// must match the lottery's, as each one moves the seed.
Draws Replay(const EngineState& before, std::uint32_t odds, std::uint32_t reachRange,
             bool shiftDrawn) {
    EngineState g = before;
    Draws draws;
    // A range of 0 always yields 0, so the unknown types with odds of 0 hit on each spin.
    draws.hit = RandomBelow(g, odds) == 0;
    // The reach draw stands left of the || so that it is taken on a hit as well. With the operands
    // swapped, a hit would skip it and each later draw would be one place off.
    draws.reach = RandomBelow(g, reachRange) == 0 || draws.hit;
    if (draws.reach) {
        draws.c = static_cast<int>(RandomBelow(g, 100));
    }
    // This one is drawn without a reach and in the mode too, even where its value leads to no
    // effect.
    draws.d = static_cast<int>(RandomBelow(g, 100));
    draws.a = static_cast<int>(RandomBelow(g, 12));
    draws.b = static_cast<int>(RandomBelow(g, 12));
    draws.e = static_cast<int>(RandomBelow(g, 12));
    if (shiftDrawn) {
        draws.shift = static_cast<int>(RandomBelow(g, 4));
    }
    draws.seedAfter = g.GeneratorSeed;
    return draws;
}

// Hit odds and reach range of the machine types, as the lottery must use them.
struct Odds {
    std::uint32_t off, on, reach;
};
// A range of n means a chance of 1 in n. The numbers are repeated here, so a change to the odds
// the lottery uses has to be made here as well, or the replayed hits no longer agree with the
// plan.
Odds OddsOf(std::uint8_t speck) {
    switch (speck) {
        case kTypeA:
            return {351, 40, 15};
        case kTypeB:
            return {301, 35, 15};
        case kTypeC:
            return {256, 30, 15};
        case kTypeD:
            return {200, 200, 15};
        case kTypeE:
            return {67, 67, 10};
        case kTypeX:
            return {20, 10, 5};
        default:
            return {0, 0, 15};
    }
}

struct Lottery {
    EngineState before;
    EngineState after;
    Draws draws;
};

// The lottery changes only `after`, while `before` keeps the seed the replay needs. For type D at
// 200 session spins the replay takes the odds with the mode off; both of its columns hold 200, so
// the draws come out the same either way.
Lottery RunLottery(const EngineState& before, std::uint8_t speck) {
    Settings settings;
    settings.speck = speck;
    Lottery lottery{before, before, {}};
    SpinLottery(lottery.after, settings);
    const Odds odds = OddsOf(speck);
    const ReachKind kind = lottery.after.SpinPlan.ReachKind;
    // Kinds 6 and 7 are drawn before the mode's demotion, which never touches them.
    lottery.draws = Replay(
        before,
        before.KakuhenMode && !(speck == kTypeD && before.SessionSpins == 200) ? odds.on : odds.off,
        odds.reach, kind == ReachKind::rkLeapfrog || kind == ReachKind::rkAllRoll);
    return lottery;
}

// The first lottery from `base` with seeds 0, 1, 2, ... that satisfies `wanted`.
Lottery Find(const EngineState& base, std::uint8_t speck,
             const std::function<bool(const Lottery&)>& wanted) {
    EngineState before = base;
    for (std::uint32_t seed = 0; seed < 20'000'000; ++seed) {
        // Replaces the seed that came with `base`. A search that continues from an earlier result
        // therefore starts at seed 0 again and carries over only the rest of the state.
        before.GeneratorSeed = seed;
        Lottery lottery = RunLottery(before, speck);
        if (wanted(lottery)) {
            return lottery;
        }
    }
    // ADD_FAILURE records the failure without leaving the function, so a lottery still has to be
    // returned. It need not satisfy `wanted`, and the caller's own checks may then fail as well.
    ADD_FAILURE() << "no seed found";
    return RunLottery(base, speck);
}

EngineState ModeState(bool kakuhen) {
    EngineState state;
    state.KakuhenMode = kakuhen;
    return state;
}

TEST(SpinLottery, EntersTheWaitAndResetsTheCrawl) {
    EngineState state;
    state.SpinStep = kLotteryStep;
    // The crawl count and the phase start with values other than the expected ones, so a lottery
    // that left them alone would be noticed.
    state.MiddleRunDone = 77;
    state.DisplayPhase = DisplayPhase::dpReach;
    Settings settings;
    settings.speck = kTypeA;
    SpinLottery(state, settings);
    EXPECT_EQ(state.SpinStep, 1);
    EXPECT_EQ(state.MiddleRunDone, 0);
    EXPECT_EQ(state.DisplayPhase, DisplayPhase::dpIdle);
}

// The generator is drawn in a fixed order: hit, reach, [action], effects, three symbols, [shift].
TEST(SpinLottery, DrawsInOrderAndNoMore) {
    for (std::uint8_t speck : {kTypeA, kTypeB, kTypeC, kTypeD, kTypeE, kTypeX, std::uint8_t{0}}) {
        for (bool mode : {false, true}) {
            EngineState before = ModeState(mode);
            for (std::uint32_t seed = 0; seed < 3000; ++seed) {
                // The factor is odd, so the 3000 products modulo 2^32 are all different, and they
                // spread over the whole seed range instead of staying near 0.
                before.GeneratorSeed = seed * 2654435761u;
                const Lottery l = RunLottery(before, speck);
                // The seed moves the same way whatever the range, so this comparison catches a
                // draw too many or too few, but not a wrong range. The hit check below covers the
                // range of the first draw.
                ASSERT_EQ(l.after.GeneratorSeed, l.draws.seedAfter) << int(speck) << " " << seed;
                ASSERT_EQ(l.after.SpinPlan.IsHit, l.draws.hit);
                if (!l.draws.reach) {
                    ASSERT_FALSE(l.after.SpinPlan.IsReach);
                    ASSERT_EQ(l.after.SpinPlan.ReachKind, ReachKind::rkPlain);
                }
            }
        }
    }
}

// An unknown number leaves the flag of the previous spin alone even though it hits. That differs
// from type E, which has no mode symbols either but clears the flag on a hit. Both earlier values
// are tried, so neither setting nor clearing it would pass.
TEST(SpinLottery, UnknownSpecHitsEverySpinAndKeepsTheModeSymbol) {
    for (std::uint8_t speck :
         {std::uint8_t{0}, std::uint8_t{6}, std::uint8_t{8}, std::uint8_t{255}}) {
        for (bool previous : {false, true}) {
            EngineState before = ModeState(false);
            before.SpinPlan.KakuhenSymbol = previous;
            for (std::uint32_t seed = 0; seed < 500; ++seed) {
                before.GeneratorSeed = seed;
                const Lottery l = RunLottery(before, speck);
                ASSERT_TRUE(l.after.SpinPlan.IsHit);
                ASSERT_TRUE(l.after.SpinPlan.IsReach);
                ASSERT_EQ(l.after.SpinPlan.KakuhenSymbol, previous);
                ASSERT_EQ(l.after.GeneratorSeed, l.draws.seedAfter);
            }
        }
    }
}

// `c` is the action draw from 0 to 99, and `expected` is the kind it must select for this pair of
// hit and mode.
struct ReachKindCase {
    bool hit;
    bool mode;
    int c;
    ReachKind expected;
};

TEST(SpinLottery, ReachKindByDraw) {
    using enum ReachKind;
    // The rows mostly give the first and last draw of a band. A miss with c = 49 is still a slow
    // roll and 50 is the first step roll, while a hit with the mode off already reaches the step
    // roll at 10.
    const ReachKindCase cases[] = {
        // a reach without a hit, in either mode
        {false, false, 0, rkPlain},
        {false, false, 39, rkPlain},
        {false, false, 40, rkSlowRoll},
        {false, false, 49, rkSlowRoll},
        {false, false, 50, rkStepRoll},
        {false, false, 59, rkStepRoll},
        {false, false, 60, rkRock},
        {false, false, 69, rkRock},
        {false, false, 70, rkSurge},
        {false, false, 79, rkSurge},
        {false, false, 80, rkCountdown},
        {false, false, 89, rkCountdown},
        {false, false, 90, rkLeapfrog},
        {false, false, 94, rkLeapfrog},
        {false, false, 95, rkAllRoll},
        {false, false, 99, rkAllRoll},
        {false, true, 39, rkPlain},
        {false, true, 40, rkSlowRoll},
        {false, true, 95, rkAllRoll},
        // a hit with the mode off
        {true, false, 0, rkPlain},
        {true, false, 4, rkPlain},
        {true, false, 5, rkSlowRoll},
        {true, false, 9, rkSlowRoll},
        {true, false, 10, rkStepRoll},
        {true, false, 19, rkStepRoll},
        {true, false, 20, rkRock},
        {true, false, 29, rkRock},
        {true, false, 30, rkSurge},
        {true, false, 44, rkSurge},
        {true, false, 45, rkCountdown},
        {true, false, 59, rkCountdown},
        {true, false, 60, rkLeapfrog},
        {true, false, 79, rkLeapfrog},
        {true, false, 80, rkAllRoll},
        {true, false, 99, rkAllRoll},
        // a hit in the mode never plays kinds 0 and 1
        {true, true, 0, rkStepRoll},
        {true, true, 9, rkStepRoll},
        {true, true, 10, rkRock},
        {true, true, 19, rkRock},
        {true, true, 20, rkSurge},
        {true, true, 34, rkSurge},
        {true, true, 35, rkCountdown},
        {true, true, 49, rkCountdown},
        {true, true, 50, rkLeapfrog},
        {true, true, 74, rkLeapfrog},
        {true, true, 75, rkAllRoll},
        {true, true, 99, rkAllRoll},
    };
    for (const ReachKindCase& kc : cases) {
        // Spins without a reach have c = -1 and so never match a row. For missed reaches in the
        // mode the kind is expected unchanged even where the lottery clears IsReach, so the kind
        // alone does not tell that a reach will be played.
        const Lottery l = Find(ModeState(kc.mode), kTypeX, [&](const Lottery& l) {
            return l.draws.hit == kc.hit && l.draws.c == kc.c;
        });
        EXPECT_EQ(l.after.SpinPlan.ReachKind, kc.expected)
            << "hit " << kc.hit << " mode " << kc.mode << " c " << kc.c;
    }
}

TEST(SpinLottery, NoReachDrawsNoActionAndPlaysPlain) {
    const Lottery l =
        Find(ModeState(false), kTypeA, [](const Lottery& l) { return !l.draws.reach; });
    EXPECT_FALSE(l.after.SpinPlan.IsReach);
    EXPECT_EQ(l.after.SpinPlan.ReachKind, ReachKind::rkPlain);
}

// Effect flags by the draw d, one column per kind of spin (M L R as a three-letter mask).
struct EffectCase {
    int d;
    const char* noReach;
    const char* missPlain;
    const char* missAction;
    const char* hit;
};

// The places are fixed and a dash means off, so "M-R" is a reversed middle reel with an overshoot
// on the right.
std::string Flags(const SpinPlan& plan) {
    return std::string(plan.MiddleReverse ? "M" : "-") + (plan.LeftOvershoot ? "L" : "-") +
           (plan.RightOvershoot ? "R" : "-");
}

TEST(SpinLottery, EffectsByDraw) {
    // The rows come in pairs, the first and last draw of a stretch in which no column changes. The
    // columns change at different draws: at d = 65 a missed action stays at "M--" while a hit goes
    // from "M--" to "-LR".
    const EffectCase cases[] = {
        {0, "---", "---", "---", "---"},  {49, "---", "---", "---", "---"},
        {50, "---", "--R", "--R", "--R"}, {54, "---", "--R", "--R", "--R"},
        {55, "---", "--R", "-L-", "-L-"}, {59, "---", "--R", "-L-", "-L-"},
        {60, "---", "--R", "M--", "M--"}, {64, "---", "--R", "M--", "M--"},
        {65, "---", "--R", "M--", "-LR"}, {69, "---", "--R", "M--", "-LR"},
        {70, "---", "-L-", "-LR", "M-R"}, {79, "---", "-L-", "-LR", "M-R"},
        {80, "---", "-L-", "M-R", "ML-"}, {89, "---", "-L-", "M-R", "ML-"},
        {90, "---", "-LR", "ML-", "MLR"}, {93, "---", "-LR", "ML-", "MLR"},
        {94, "--R", "-LR", "ML-", "MLR"}, {95, "--R", "-LR", "ML-", "MLR"},
        {96, "-L-", "-LR", "ML-", "MLR"}, {97, "-L-", "-LR", "ML-", "MLR"},
        {98, "-LR", "-LR", "ML-", "MLR"}, {99, "-LR", "-LR", "ML-", "MLR"},
    };
    for (const EffectCase& ec : cases) {
        // Adds the draw d to the condition for the kind of spin. The mode has to be off here,
        // because in the mode no effect is set whatever d is.
        const auto find = [&](const std::function<bool(const Lottery&)>& kind) {
            return Find(ModeState(false), kTypeX,
                        [&](const Lottery& l) { return l.draws.d == ec.d && kind(l); });
        };
        const Lottery noReach = find([](const Lottery& l) { return !l.draws.reach; });
        // Missed reaches are split by kind because their bands differ: d = 60 gives an overshoot
        // on the right for a plain reach but a reversed middle for an action.
        const Lottery missPlain = find([](const Lottery& l) {
            return l.draws.reach && !l.draws.hit &&
                   l.after.SpinPlan.ReachKind == ReachKind::rkPlain;
        });
        const Lottery missAction = find([](const Lottery& l) {
            return l.draws.reach && !l.draws.hit &&
                   l.after.SpinPlan.ReachKind != ReachKind::rkPlain;
        });
        const Lottery hit = find([](const Lottery& l) { return l.draws.hit; });
        EXPECT_EQ(Flags(noReach.after.SpinPlan), ec.noReach) << "d " << ec.d;
        EXPECT_EQ(Flags(missPlain.after.SpinPlan), ec.missPlain) << "d " << ec.d;
        EXPECT_EQ(Flags(missAction.after.SpinPlan), ec.missAction) << "d " << ec.d;
        EXPECT_EQ(Flags(hit.after.SpinPlan), ec.hit) << "d " << ec.d;
    }
}

TEST(SpinLottery, NoEffectsInTheMode) {
    EngineState before = ModeState(true);
    // The plan is carried over from spin to spin, so the flags start out set. The lottery has to
    // clear them, not merely refrain from setting them.
    before.SpinPlan.MiddleReverse = before.SpinPlan.LeftOvershoot = before.SpinPlan.RightOvershoot =
        true;
    for (std::uint32_t seed = 0; seed < 20000; ++seed) {
        before.GeneratorSeed = seed;
        const Lottery l = RunLottery(before, kTypeX);
        ASSERT_EQ(Flags(l.after.SpinPlan), "---") << seed;
    }
}

// The symbols over many spins: what each kind of spin shows, and that the exceptions happen.
TEST(SpinLottery, SymbolRules) {
    for (bool mode : {false, true}) {
        EngineState before = ModeState(mode);
        std::set<std::string> seen;
        for (std::uint32_t seed = 0; seed < 200000; ++seed) {
            before.GeneratorSeed = seed * 2654435761u;
            const Lottery l = RunLottery(before, kTypeX);
            const SpinPlan& p = l.after.SpinPlan;
            const Draws& d = l.draws;
            // This holds for type X. Type C can replace the drawn symbol by 0 when its limiter
            // ends the chain.
            ASSERT_EQ(p.LeftSymbol, d.a);
            if (d.hit) {
                ASSERT_EQ(p.MiddleSymbol, d.a);
                ASSERT_EQ(p.RightSymbol, d.a);
                ASSERT_TRUE(p.IsReach);
                if (mode) {
                    ASSERT_GE(static_cast<int>(p.ReachKind), 2);
                }
            } else if (d.reach) {
                ASSERT_EQ(p.RightSymbol, d.a);
                // A missed all roll is planned with three equal symbols. It becomes a miss only in
                // the reach action, which leaves the right reel one symbol further on.
                if (p.ReachKind == ReachKind::rkAllRoll) {
                    ASSERT_EQ(p.MiddleSymbol, d.a);
                } else {
                    // A middle equal to the pair would look like a hit, so it moves on by one
                    // symbol, round the end of the reel if needed: a = b = 11 gives 0.
                    ASSERT_EQ(p.MiddleSymbol, d.b == d.a ? (d.a + 1) % 12 : d.b);
                    if (d.b == d.a)
                        seen.insert("reach middle pushed on");
                }
                // In the mode a missed plain or slow-roll reach loses IsReach, although its outer
                // symbols remain a pair.
                const bool demoted = mode && (p.ReachKind == ReachKind::rkPlain ||
                                              p.ReachKind == ReachKind::rkSlowRoll);
                ASSERT_EQ(p.IsReach, !demoted);
                if (demoted)
                    seen.insert("demoted");
            } else {
                ASSERT_FALSE(p.IsReach);
                ASSERT_EQ(p.MiddleSymbol, d.b);
                ASSERT_NE(p.RightSymbol, p.LeftSymbol);
                // Equal outer symbols would look like a reach, so the right one moves on by one.
                // The middle needs no such rule and may match either side.
                ASSERT_EQ(p.RightSymbol, d.e == d.a ? (d.a + 1) % 12 : d.e);
                if (d.e == d.a)
                    seen.insert("right pushed on");
                if (p.MiddleSymbol == p.LeftSymbol)
                    seen.insert("middle equals left");
                if (p.MiddleSymbol == p.RightSymbol)
                    seen.insert("middle equals right");
            }
        }
        // Without these checks a rule whose case never came up would pass unnoticed. A demotion
        // has to turn up in the mode and must not turn up outside it.
        EXPECT_TRUE(seen.count("reach middle pushed on"));
        EXPECT_TRUE(seen.count("right pushed on"));
        EXPECT_TRUE(seen.count("middle equals left"));
        EXPECT_TRUE(seen.count("middle equals right"));
        EXPECT_EQ(seen.count("demoted"), mode ? 1u : 0u);
    }
}

TEST(SpinLottery, ModeDemotesWeakMissedReachesToPlainSpins) {
    for (ReachKind kind : {ReachKind::rkPlain, ReachKind::rkSlowRoll}) {
        const Lottery l = Find(ModeState(true), kTypeA, [&](const Lottery& l) {
            return l.draws.reach && !l.draws.hit && l.after.SpinPlan.ReachKind == kind;
        });
        EXPECT_FALSE(l.after.SpinPlan.IsReach);
        // The demotion changes how the spin is played, not its symbols, so left and right still
        // match.
        EXPECT_EQ(l.after.SpinPlan.LeftSymbol, l.after.SpinPlan.RightSymbol);
        EXPECT_EQ(Flags(l.after.SpinPlan), "---");
        // played as a plain spin: no reach crawl, the middle crawls one symbol like the others
        EXPECT_EQ(l.after.SpinPlan.MiddleRun, kPositionsPerSymbol);
    }
    // The step roll is the lowest kind that survives as a missed reach in the mode.
    const Lottery kept = Find(ModeState(true), kTypeA, [](const Lottery& l) {
        return l.draws.reach && !l.draws.hit && l.after.SpinPlan.ReachKind == ReachKind::rkStepRoll;
    });
    EXPECT_TRUE(kept.after.SpinPlan.IsReach);
}

// KakuhenSymbol by machine type and hit symbol (no credit, no limiter in play).
TEST(SpinLottery, ModeSymbolsByType) {
    const std::set<int> oneToSeven{1, 3, 5, 7};
    const std::set<int> odd{1, 3, 5, 7, 9, 11};
    struct Case {
        std::uint8_t speck;
        const std::set<int>* symbols;
    };
    const std::set<int> none;
    // Even symbols never count. Symbols 9 and 11 count for types B, C and X but not for A and D,
    // and type E has none at all, so its hits must clear the flag.
    const Case cases[] = {{kTypeA, &oneToSeven}, {kTypeB, &odd},  {kTypeC, &odd},
                          {kTypeD, &oneToSeven}, {kTypeE, &none}, {kTypeX, &odd}};
    for (const Case& c : cases) {
        for (int symbol = 0; symbol < 12; ++symbol) {
            EngineState base = ModeState(false);
            base.SpinPlan.KakuhenSymbol = true;  // a miss or a non-drawing type would keep it
            const Lottery l = Find(base, c.speck, [&](const Lottery& l) {
                return l.draws.hit && l.draws.a == symbol;
            });
            EXPECT_EQ(l.after.SpinPlan.KakuhenSymbol, c.symbols->count(symbol) == 1)
                << "speck " << int(c.speck) << " symbol " << symbol;
        }
    }
}

// Only a hit decides the flag anew, so across misses it still tells about the last hit. Both
// values are tried to show that a miss neither sets nor clears it.
TEST(SpinLottery, MissKeepsTheModeSymbol) {
    for (bool previous : {false, true}) {
        EngineState base = ModeState(false);
        base.SpinPlan.KakuhenSymbol = previous;
        const Lottery l = Find(base, kTypeB, [](const Lottery& l) { return !l.draws.hit; });
        EXPECT_EQ(l.after.SpinPlan.KakuhenSymbol, previous);
    }
}

// Finds the next hit on `symbol` from the state the previous lottery left.
Lottery NextHit(const EngineState& from, std::uint8_t speck, int symbol) {
    return Find(from, speck, [&](const Lottery& l) { return l.draws.hit && l.draws.a == symbol; });
}

// A hit on a mode symbol leaves a credit of 1. The next hit on another symbol spends it and still
// counts as a mode hit, here 4 after 3, and the one after that, on 6, finds no credit left. The
// credit works although the mode is off in this chain.
TEST(SpinLottery, TypeAContinuationCredit) {
    const Lottery first = NextHit(ModeState(false), kTypeA, 3);
    EXPECT_TRUE(first.after.SpinPlan.KakuhenSymbol);
    EXPECT_EQ(first.after.ContinuationCredit, 1);

    const Lottery second = NextHit(first.after, kTypeA, 4);
    EXPECT_EQ(second.after.SpinPlan.LeftSymbol, 4);  // shown as drawn
    EXPECT_TRUE(second.after.SpinPlan.KakuhenSymbol);
    EXPECT_EQ(second.after.ContinuationCredit, 0);

    const Lottery third = NextHit(second.after, kTypeA, 6);
    EXPECT_FALSE(third.after.SpinPlan.KakuhenSymbol);
    EXPECT_EQ(third.after.ContinuationCredit, 0);

    // a second mode symbol in a row renews the credit instead of using it
    EngineState credited = ModeState(true);
    // The credit does not add up: a mode symbol that meets a credit of 1 leaves it at 1, not 2.
    credited.ContinuationCredit = 1;
    const Lottery renewed = NextHit(credited, kTypeA, 7);
    EXPECT_TRUE(renewed.after.SpinPlan.KakuhenSymbol);
    EXPECT_EQ(renewed.after.ContinuationCredit, 1);
}

// Four mode hits in a row raise the count to 4. The fifth, though drawn as 11, is turned into an
// ordinary hit: the flag is cleared, the count starts again at 0 and all three reels show symbol
// 0.
TEST(SpinLottery, TypeCLimiter) {
    EngineState state = ModeState(false);
    const int chain[] = {1, 3, 9, 5};
    for (int i = 0; i < 4; ++i) {
        const Lottery l = NextHit(state, kTypeC, chain[i]);
        EXPECT_TRUE(l.after.SpinPlan.KakuhenSymbol);
        EXPECT_EQ(l.after.LimiterCount, i + 1);
        state = l.after;
        // The mode is switched on by hand between the hits, so the later ones are drawn with the
        // mode's odds of 30 instead of 256.
        state.KakuhenMode = true;
    }
    const Lottery fifth = NextHit(state, kTypeC, 11);
    const SpinPlan& p = fifth.after.SpinPlan;
    EXPECT_FALSE(p.KakuhenSymbol);
    EXPECT_EQ(fifth.after.LimiterCount, 0);
    EXPECT_EQ(p.LeftSymbol, 0);
    EXPECT_EQ(p.MiddleSymbol, 0);
    EXPECT_EQ(p.RightSymbol, 0);
    // the stops follow the symbol shown, not the one drawn
    const int crawl = kPositionsPerSymbol;  // in the mode
    // Draws 0 to 3 stand for shifts 3 to 6, and -1 for none. With a drawn 1 the shift is 4 and the
    // left reel must rest on symbol 8: a target of 90 less the crawl of 18 is 72, and (216 - 72) /
    // 18 = 8.
    const int shift = fifth.draws.shift < 0 ? 0 : fifth.draws.shift + 3;
    EXPECT_EQ(SymbolAtRest((p.StopTarget[kLeftReel] - crawl + 216) % 216), (12 - shift) % 12);
}

// Neither an ordinary hit nor the end of the mode resets the count. It stays at 2 through the hit
// on 4, and the next mode symbol makes it 3 even with the mode off.
TEST(SpinLottery, TypeCLimiterCountSurvivesAPlainHit) {
    EngineState state = ModeState(true);
    state.LimiterCount = 2;
    const Lottery plain = NextHit(state, kTypeC, 4);
    EXPECT_FALSE(plain.after.SpinPlan.KakuhenSymbol);
    EXPECT_EQ(plain.after.LimiterCount, 2);
    EngineState next = plain.after;
    next.KakuhenMode = false;
    const Lottery odd = NextHit(next, kTypeC, 7);
    EXPECT_EQ(odd.after.LimiterCount, 3);
}

TEST(SpinLottery, TypeDTimeShortEndsAfter200Spins) {
    struct Case {
        std::int32_t sessionSpins;
        bool modeAfter;
    };
    // Only the exact count of 200 ends the mode. At 201 it stays on, so a state that is already
    // past the limit is not switched off.
    const Case cases[] = {{0, true}, {199, true}, {200, false}, {201, true}};
    for (const Case& c : cases) {
        EngineState state = ModeState(true);
        state.SessionSpins = c.sessionSpins;
        state.GeneratorSeed = 42;
        const Lottery l = RunLottery(state, kTypeD);
        EXPECT_EQ(l.after.KakuhenMode, c.modeAfter) << c.sessionSpins;
        // the stops are placed for the pace of the mode as it now stands
        if (!l.after.SpinPlan.IsReach) {
            // Reaches are left out because their middle reel can crawl further than the 18 or 36
            // positions of an ordinary spin.
            EXPECT_EQ(l.after.SpinPlan.MiddleRun, c.modeAfter ? 18 : 36) << c.sessionSpins;
        }
    }
    // Only type D ends its mode this way.
    EngineState other = ModeState(true);
    other.SessionSpins = 200;
    EXPECT_TRUE(RunLottery(other, kTypeA).after.KakuhenMode);
}

struct StopCase {
    int symbol;
    bool mode;
    int target;
};

TEST(SpinLottery, StopTargetsOfPlainSpins) {
    // Positions fall as a reel crawls, so the target is the rest position plus the crawl, brought
    // into 18 to 216. With the mode off, symbol 1 rests at 198, and 198 + 36 = 234 wraps to 18.
    // Symbol 2 gives 180 + 36 = 216, which is kept as 216 and not turned into 0.
    const StopCase cases[] = {
        {2, false, 216}, {0, false, 36}, {1, false, 18}, {11, false, 54},
        {1, true, 216},  {0, true, 18},  {2, true, 198}, {11, true, 36},
    };
    for (const StopCase& sc : cases) {
        const Lottery l = Find(ModeState(sc.mode), kTypeA, [&](const Lottery& l) {
            return !l.draws.reach && l.draws.a == sc.symbol;
        });
        EXPECT_EQ(l.after.SpinPlan.StopTarget[kLeftReel], sc.target)
            << "symbol " << sc.symbol << " mode " << sc.mode;
        EXPECT_EQ(l.after.SpinPlan.MiddleRun, sc.mode ? 18 : 36);
    }
}

// The crawl length of a plain reach by the gap k = (left - middle) mod 12.
TEST(SpinLottery, MiddleRunOfPlainReach) {
    // The run is 306 - 18 * k up to k = 10. For k = 11, where the middle lies one symbol past the
    // pair, that would give 108, and a full turn of 216 is added to make 324. Only a hit has k =
    // 0.
    const int byGap[12] = {306, 288, 270, 252, 234, 216, 198, 180, 162, 144, 126, 324};
    for (int k = 0; k < 12; ++k) {
        const Lottery l = Find(ModeState(false), kTypeX, [&](const Lottery& l) {
            const SpinPlan& p = l.after.SpinPlan;
            return p.IsReach && p.ReachKind == ReachKind::rkPlain &&
                   ((p.LeftSymbol - p.MiddleSymbol) % 12 + 12) % 12 == k;
        });
        EXPECT_EQ(l.after.SpinPlan.MiddleRun, byGap[k]) << "k " << k;
    }
    // A hit in the mode never plays the plain kind, so a step roll stands in for it. Its run is
    // 306 as well, which shows that the mode's short crawl of 18 does not apply here.
    const Lottery inMode = Find(ModeState(true), kTypeX, [&](const Lottery& l) {
        const SpinPlan& p = l.after.SpinPlan;
        return p.IsHit && p.ReachKind == ReachKind::rkStepRoll;
    });
    EXPECT_EQ(inMode.after.SpinPlan.MiddleRun, 306);
}

// Where the stops and crawls leave the reels, over many spins of every kind: each outer reel on its
// (shifted) symbol; the middle on its symbol, one past the pair for an action, level for kind 7.
TEST(SpinLottery, StopsComeToRestOnTheirSymbols) {
    for (bool mode : {false, true}) {
        EngineState before = ModeState(mode);
        // Collects the shifts that occur, so the end of the loop can demand that each of the four
        // came up in either mode.
        std::set<int> shifts;
        for (std::uint32_t seed = 0; seed < 100000; ++seed) {
            before.GeneratorSeed = seed * 2246822519u;
            const Lottery l = RunLottery(before, kTypeX);
            const SpinPlan& p = l.after.SpinPlan;
            const int crawl = mode ? 18 : 36;
            const bool shifted =
                p.ReachKind == ReachKind::rkLeapfrog || p.ReachKind == ReachKind::rkAllRoll;
            if (shifted) {
                ASSERT_GE(p.ReachShift, 3);
                ASSERT_LE(p.ReachShift, 6);
                shifts.insert(p.ReachShift);
            }
            const int shift = shifted ? p.ReachShift : 0;
            // The run can be longer than the target, and % keeps the sign in C++, hence the added
            // turn. For 18 - 324 = -306 the remainder is -90, which becomes 126, the rest position
            // of symbol 5.
            const auto restsOn = [](int target, int run) {
                return SymbolAtRest(((target - run) % 216 + 216) % 216);
            };
            for (int reel : {kLeftReel, kMiddleReel, kRightReel}) {
                // A target of 0 is never used; the same place on the reel is given as 216.
                ASSERT_GE(p.StopTarget[reel], 18);
                ASSERT_LE(p.StopTarget[reel], 216);
            }
            // Adding 12 keeps the remainder from going negative: symbol 2 with a shift of 6 rests
            // on 8.
            ASSERT_EQ(restsOn(p.StopTarget[kLeftReel], crawl), (p.LeftSymbol - shift + 12) % 12);
            ASSERT_EQ(restsOn(p.StopTarget[kRightReel], crawl), (p.RightSymbol - shift + 12) % 12);
            int middle = (p.MiddleSymbol - shift + 12) % 12;
            // Before these actions the middle stops one symbol past the pair whatever the planned
            // middle symbol is, and the action then carries it to its end. IsReach is part of the
            // test because a demoted slow roll keeps its kind but stops on its own symbol.
            if (p.IsReach && p.ReachKind != ReachKind::rkPlain &&
                p.ReachKind != ReachKind::rkAllRoll) {
                middle = (p.LeftSymbol - shift + 1 + 12) % 12;
            }
            ASSERT_EQ(restsOn(p.StopTarget[kMiddleReel], p.MiddleRun), middle) << seed;
        }
        EXPECT_EQ(shifts, (std::set<int>{3, 4, 5, 6}));
    }
}

}  // namespace
}  // namespace kugidama
