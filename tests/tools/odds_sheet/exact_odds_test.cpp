#include "tools/odds_sheet/exact_odds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace kugidama {
namespace {

using Q = ExactFraction;

LotteryRules Rules(std::uint8_t speck) {
    const std::optional<LotteryRules> rules = LotteryRulesFor(speck);
    EXPECT_TRUE(rules) << int{speck};
    return *rules;
}

// Each spec solved once for all tests: type D's fractions of thousands of digits take a while.
const ExactOdds& Solved(std::uint8_t speck) {
    static std::map<std::uint8_t, ExactOdds> solved;
    auto it = solved.find(speck);
    if (it == solved.end()) {
        it = solved.emplace(speck, SolveExactOdds(Rules(speck))).first;
    }
    return it->second;
}

TEST(LotteryRules, SixMachineSpecsAndNoOthers) {
    EXPECT_EQ(Rules(1).name, "A");
    EXPECT_EQ(Rules(1).oddsModeOff, 351u);
    EXPECT_EQ(Rules(1).oddsModeOn, 40u);
    EXPECT_EQ(Rules(1).modeSymbols, 4);
    EXPECT_EQ(Rules(3).extra, LotteryRules::Extra::kLimiter);
    EXPECT_EQ(Rules(4).modeSpinLimit, 200);
    EXPECT_EQ(Rules(5).modeSymbols, 0);
    EXPECT_EQ(Rules(9).name, "X");
    EXPECT_EQ(Rules(9).reachDraw, 5u);
    for (const int speck : {0, 6, 7, 8, 10, 255}) {
        EXPECT_FALSE(LotteryRulesFor(static_cast<std::uint8_t>(speck))) << speck;
    }
}

// Type B is the plain case: half the symbols switch the mode on, whatever happened before. So a
// hit keeps the mode with 1/2 from either side, chains are geometric with mean 2, and half the
// stretches between hits are played at 1/301, half at 1/35: 168 spins a hit.
TEST(ExactOdds, TypeBIsGeometric) {
    const ExactOdds& o = Solved(2);
    EXPECT_EQ(o.hitProbability, Q(1, 168));
    EXPECT_EQ(o.meanSpinsBetweenHits, Q(168));
    EXPECT_EQ(o.modeShare, Q(35, 2 * 168));
    EXPECT_EQ(*o.keepFromOff, Q(1, 2));
    EXPECT_EQ(*o.keepFromOn, Q(1, 2));
    EXPECT_EQ(o.meanChainLength, Q(2));
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(o.chainLength[n - 1], Q(1, 1 << n)) << n;
    }
    EXPECT_EQ(o.chainLength[10], Q(1, 1024));
    // Off: every hit, and 1/15 of the misses. On: half of the missed reaches are played plain.
    EXPECT_EQ(o.reachRateOff, Q(1, 301) + Q(300, 301) * Q(1, 15));
    EXPECT_EQ(*o.reachRateOn, Q(1, 35) + Q(34, 35) * Q(1, 15) * Q(1, 2));
}

// Type A: after a hit on one of the four mode symbols the next hit keeps the mode whatever its
// symbol, so a chain can never end at its second hit. The state a hit leaves is (mode on, credit)
// 1/3, (mode on, no credit) 2/9, (off) 4/9: hits come every 5/9 * 40 + 4/9 * 351 = 1604/9 spins.
TEST(ExactOdds, TypeAContinuationCredit) {
    const ExactOdds& o = Solved(1);
    EXPECT_EQ(o.meanSpinsBetweenHits, Q(1604, 9));
    EXPECT_EQ(o.hitProbability, Q(9, 1604));
    EXPECT_EQ(o.modeShare, Q(5, 9) * Q(40) / Q(1604, 9));
    EXPECT_EQ(*o.keepFromOff, Q(1, 3));
    EXPECT_EQ(*o.keepFromOn, (Q(1, 3) + Q(2, 9) * Q(1, 3)) / Q(5, 9));  // 11/15
    EXPECT_EQ(o.chainLength[0], Q(2, 3));
    EXPECT_EQ(o.chainLength[1], Q(0));
    EXPECT_EQ(o.chainLength[2], Q(1, 3) * Q(2, 3) * Q(2, 3));  // credit used, then a plain hit
    EXPECT_EQ(o.meanChainLength, Q(9, 4));
}

// Type C: the limiter count moves one up with each mode symbol (1/2) and sits still otherwise,
// and at 4 a mode symbol ends the mode and clears it, so the count is spread evenly over 0..4. A
// hit keeps the mode when its symbol does and the count is below 4: 1/2 * 4/5 = 2/5 of all hits.
TEST(ExactOdds, TypeCLimiter) {
    const ExactOdds& o = Solved(3);
    EXPECT_EQ(o.meanChainLength, Q(5, 3));
    EXPECT_EQ(o.meanSpinsBetweenHits, Q(3, 5) * Q(256) + Q(2, 5) * Q(30));
    for (int n = 6; n <= 11; ++n) {
        EXPECT_EQ(o.chainLength[n - 1], Q(0)) << n;  // never more than five in a row
    }
    Q mean;
    for (int n = 1; n <= 5; ++n) {
        mean += Q(n) * o.chainLength[n - 1];
    }
    EXPECT_EQ(mean, o.meanChainLength);
}

// Type D: the odds are 1/200 in and out of the time-short mode, so the hit rate is 1/200
// whatever the mode does. A hit on 1, 3, 5 or 7 (1/3) starts 200 spins of the mode, which end in
// a hit with q = 1 - (199/200)^200.
TEST(ExactOdds, TypeDTimeShort) {
    const ExactOdds& o = Solved(4);
    const double q = 1.0 - std::pow(199.0 / 200.0, 200);
    EXPECT_EQ(o.hitProbability, Q(1, 200));
    EXPECT_EQ(*o.keepFromOff, Q(1, 3));
    EXPECT_EQ(*o.keepFromOn, Q(1, 3));
    EXPECT_NEAR(o.modeShare.convert_to<double>(), q / 3, 1e-14);
    EXPECT_NEAR(o.meanChainLength.convert_to<double>(), 1.0 / (1.0 - q / 3), 1e-14);
    EXPECT_NEAR(o.chainLength[0].convert_to<double>(), 2.0 / 3 + (1.0 - q) / 3, 1e-14);
    EXPECT_NEAR(o.chainLength[1].convert_to<double>(), q / 3 * (2.0 / 3 + (1.0 - q) / 3), 1e-14);
    // The start states: 200 spin counts in the mode, and the two ways of being out of it.
    EXPECT_EQ(o.spinStates.size(), 202u);
}

// Type E has no mode at all: every chain is one hit, every spin is drawn off.
TEST(ExactOdds, TypeEHasNoMode) {
    const ExactOdds& o = Solved(5);
    EXPECT_EQ(o.hitProbability, Q(1, 67));
    EXPECT_EQ(o.modeShare, Q(0));
    EXPECT_EQ(*o.keepFromOff, Q(0));
    EXPECT_FALSE(o.keepFromOn);
    EXPECT_FALSE(o.reachRateOn);
    EXPECT_EQ(o.chainLength[0], Q(1));
    EXPECT_EQ(o.reachRate, Q(1, 67) + Q(66, 67) * Q(1, 10));
    // Hits take their kinds from the mode-off column alone.
    EXPECT_EQ(o.kindAmongHits[0], Q(5, 100));
    EXPECT_EQ(o.kindAmongHits[7], Q(20, 100));
}

// Made-up machines whose answers are plain to see.
TEST(ExactOdds, ObviousMachines) {
    // Every spin hits and every symbol switches the mode on, but the limiter ends every fifth
    // hit's mode: chains of exactly five.
    LotteryRules limiter;
    limiter.oddsModeOff = 0;
    limiter.oddsModeOn = 0;
    limiter.modeSymbols = 12;
    limiter.extra = LotteryRules::Extra::kLimiter;
    const ExactOdds five = SolveExactOdds(limiter);
    EXPECT_EQ(five.hitProbability, Q(1));
    EXPECT_EQ(five.meanChainLength, Q(5));
    EXPECT_EQ(five.chainLength[4], Q(1));
    EXPECT_EQ(five.modeShare, Q(4, 5));
    EXPECT_EQ(five.reachRate, Q(1));  // every hit is a reach
    EXPECT_EQ(*five.keepFromOff, Q(1));
    EXPECT_EQ(*five.keepFromOn, Q(3, 4));

    // A hit every second spin, mode symbols everywhere, the mode lasting one spin: the spin
    // after a hit is in the mode and hits with 1/2, else the mode is gone.
    LotteryRules oneSpin;
    oneSpin.oddsModeOff = 2;
    oneSpin.oddsModeOn = 2;
    oneSpin.modeSymbols = 12;
    oneSpin.modeSpinLimit = 1;
    const ExactOdds o = SolveExactOdds(oneSpin);
    EXPECT_EQ(o.hitProbability, Q(1, 2));
    EXPECT_EQ(o.chainLength[0], Q(1, 2));
    EXPECT_EQ(o.chainLength[1], Q(1, 4));
    EXPECT_EQ(o.meanChainLength, Q(2));
    EXPECT_EQ(o.modeShare, Q(1, 2));

    // A mode that never ends has no chains to count.
    LotteryRules forever;
    forever.oddsModeOff = 10;
    forever.oddsModeOn = 10;
    forever.modeSymbols = 12;
    EXPECT_THROW(SolveExactOdds(forever), std::invalid_argument);
}

TEST(ExactOdds, SharesAddUpForEverySpec) {
    for (const std::uint8_t speck : kMachineSpecks) {
        const ExactOdds& o = Solved(speck);
        Q chains;
        for (const Q& p : o.chainLength) {
            EXPECT_GE(p, 0) << int{speck};
            chains += p;
        }
        EXPECT_EQ(chains, Q(1)) << int{speck};
        Q reaches;
        Q hits;
        for (int k = 0; k < kReachKindCount; ++k) {
            reaches += o.kindAmongReaches[k];
            hits += o.kindAmongHits[k];
        }
        EXPECT_EQ(reaches, Q(1)) << int{speck};
        EXPECT_EQ(hits, Q(1)) << int{speck};
        EXPECT_EQ(o.hitProbability * o.meanSpinsBetweenHits, Q(1)) << int{speck};
        double share = 0;
        double inMode = 0;
        for (const LotterySpinState& s : o.spinStates) {
            share += s.share;
            inMode += s.kakuhenMode ? s.share : 0.0;
        }
        EXPECT_NEAR(share, 1.0, 1e-12) << int{speck};
        EXPECT_NEAR(inMode, o.modeShare.convert_to<double>(), 1e-12) << int{speck};
    }
}

}  // namespace
}  // namespace kugidama
