// The data counter's expectation for a day against the odds sheet's exact figures: both come from
// the lottery's rules, one followed spin by spin, the other solved at the hits.
#include "core/engine/expected_hits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/odds_sheet/exact_odds.h"

namespace kugidama {
namespace {

TEST(ExpectedHits, GrowsAtTheOddsSheetsExactRateOfHitsPerSpin) {
    for (const std::uint8_t speck : kMachineSpecks) {
        SCOPED_TRACE(int{speck});
        const double exact =
            SolveExactOdds(*LotteryRulesFor(speck)).hitProbability.convert_to<double>();
        // Past the morning's start with the mode off, each spin adds the long-run rate.
        const double rate =
            (ExpectedHitsFor(speck, 60000).mean - ExpectedHitsFor(speck, 20000).mean) / 40000;
        EXPECT_NEAR(rate / exact, 1.0, 1e-9);
    }
}

TEST(ExpectedHits, AMachineWithoutAModeIsAPlainBinomialCount) {
    // Type E draws every spin at 1/67 and never changes its odds.
    for (const int spins : {0, 1, 67, 5000}) {
        const ExpectedHits expected = ExpectedHitsFor(5, spins);
        const double p = 1.0 / 67;
        EXPECT_NEAR(expected.mean, spins * p, 1e-9);
        EXPECT_NEAR(expected.standardDeviation, std::sqrt(spins * p * (1 - p)), 1e-9);
    }
    // A number no type has hits on every spin: no spread at all.
    EXPECT_DOUBLE_EQ(ExpectedHitsFor(0, 300).mean, 300.0);
    EXPECT_NEAR(ExpectedHitsFor(0, 300).standardDeviation, 0.0, 1e-6);
}

TEST(ExpectedHits, AModeThatComesInChainsSpreadsTheCountWiderThanIndependentSpins) {
    // Hits of the probability-change mode come in bunches: more spread than independent spins
    // at the same mean rate would give. (Type D's time-short mode keeps the odds; it only plays
    // faster.)
    for (const std::uint8_t speck : {1, 2, 3, 9}) {
        const ExpectedHits expected = ExpectedHitsFor(speck, 9000);
        const double p = expected.mean / 9000;
        EXPECT_GT(expected.standardDeviation, std::sqrt(9000 * p * (1 - p))) << int{speck};
    }
    // Beyond the spins followed one by one, the figures go on at their last rate.
    const ExpectedHits far = ExpectedHitsFor(4, 2 * kMaxExpectedSpins);
    const ExpectedHits near = ExpectedHitsFor(4, kMaxExpectedSpins);
    EXPECT_NEAR(far.mean / near.mean, 2.0, 1e-6);
    EXPECT_NEAR(far.standardDeviation / near.standardDeviation, std::sqrt(2.0), 1e-3);
}

}  // namespace
}  // namespace kugidama
