/*
 * Checks the engine's number generator, whose 32-bit seed lives in EngineState, and the clock
 * arithmetic that supplies a starting seed. SeedRandom sets the seed; RandomBelow then steps it
 * and scales the new value to the asked range, so a draw depends on the seed after the step. The
 * clock tests pass fixed moments to ClockSeed and MillisecondsSinceMidnightUtc, which keeps them
 * independent of when they run.
 */
#include "core/engine/random_generator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "core/engine/engine_state.h"

namespace kugidama {
namespace {

TEST(RandomGenerator, SeedZeroGivesZeroFirstAndSeedOne) {
    EngineState state;
    SeedRandom(state, 0);
    // The seed steps from 0 to 1 before scaling, and 100 * 1 / 2^32 rounds down to 0.
    EXPECT_EQ(RandomBelow(state, 100), 0u);
    EXPECT_EQ(state.GeneratorSeed, 1u);
}

TEST(RandomGenerator, ZeroRangeReturnsZeroAndStillAdvances) {
    EngineState state;
    SeedRandom(state, 1);
    EXPECT_EQ(RandomBelow(state, 0), 0u);
    EXPECT_EQ(state.GeneratorSeed, 134775814u);
    EXPECT_EQ(RandomBelow(state, 0), 0u);
    EXPECT_NE(state.GeneratorSeed, 134775814u);
}

// The seed wraps modulo 2^32 and the range comes from the upper half of the 64-bit product.
TEST(RandomGenerator, KnownSequence) {
    struct Case {
        std::uint32_t seedBefore;
        std::uint32_t n;
        std::uint32_t seedAfter;
        std::uint32_t value;
    };
    const Case cases[] = {
        {1, 100, 134775814u, 3},                              // 100 * 134775814 / 2^32 = 3.13
        {0xFFFFFFFFu, 12, 0xF7F77BFCu, 11},                   // wraps; near the top of the range
        {134775814u, 0xFFFFFFFFu, 0xDC6DAC1Fu, 0xDC6DAC1Eu},  // the full range maps to seed - 1
    };
    for (const Case& c : cases) {
        EngineState state;
        SeedRandom(state, c.seedBefore);
        EXPECT_EQ(RandomBelow(state, c.n), c.value) << c.seedBefore;
        EXPECT_EQ(state.GeneratorSeed, c.seedAfter) << c.seedBefore;
    }
}

TEST(RandomGenerator, ResultAlwaysBelowRange) {
    EngineState state;
    SeedRandom(state, 12345);
    // The seed carries on from one range to the next; range 1 leaves 0 as the sole valid result.
    for (std::uint32_t n : {1u, 2u, 12u, 351u, 0x7FFFFFFFu}) {
        for (int i = 0; i < 10000; ++i) {
            ASSERT_LT(RandomBelow(state, n), n);
        }
    }
}

// Savers started in the same millisecond take different seeds; a process's number changes nothing
// but that.
TEST(RandomGenerator, ClockSeedsOfOneMomentDifferByProcess) {
    // 20000 whole days plus 12345 ms, so the time since midnight is 12345 ms.
    const auto moment = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20000) +
                                                              std::chrono::milliseconds(12345));
    EXPECT_EQ(ClockSeed(moment, 0), MillisecondsSinceMidnightUtc(moment));
    std::set<std::uint32_t> seeds;
    for (std::uint32_t pid = 1; pid <= 4096; ++pid) {
        seeds.insert(ClockSeed(moment, pid));
    }
    // A set drops duplicates, so a full count means no two process numbers shared a seed.
    EXPECT_EQ(seeds.size(), 4096u);
    EXPECT_NE(ClockSeed(moment, 4242), ClockSeed(moment + std::chrono::milliseconds(1), 4242));
}

TEST(RandomGenerator, MillisecondsSinceMidnightUtc) {
    using namespace std::chrono;
    struct Case {
        sys_time<milliseconds> when;
        std::uint32_t expected;
    };
    // 13:05:07.089 comes to 47107089. The 1969 moment lies at -1 ms, where a plain remainder would
    // stay negative instead of counting from the midnight before.
    const Case cases[] = {
        {sys_days{1970y / 1 / 1}, 0},
        {sys_days{2024y / 2 / 29} + 13h + 5min + 7s + 89ms, ((13 * 60 + 5) * 60 + 7) * 1000 + 89},
        {sys_days{2030y / 12 / 31} + 23h + 59min + 59s + 999ms, 86399999},
        {sys_days{1969y / 12 / 31} + 23h + 59min + 59s + 999ms, 86399999},  // before 1970
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MillisecondsSinceMidnightUtc(time_point_cast<system_clock::duration>(c.when)),
                  c.expected);
    }
}

}  // namespace
}  // namespace kugidama
