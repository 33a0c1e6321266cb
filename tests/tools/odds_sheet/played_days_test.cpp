#include "tools/odds_sheet/played_days.h"

#include <gtest/gtest.h>

#include "core/engine/engine_state.h"
#include "core/engine/random_generator.h"
#include "tools/odds_sheet/odds_sheet_report.h"

namespace kugidama {
namespace {

TEST(PlayedDays, DaySeedsJumpAlongTheGeneratorsCycle) {
    for (const std::uint32_t seed : {0u, 1u, 4000000000u}) {
        EngineState state;
        SeedRandom(state, seed);
        EXPECT_EQ(DaySeed(seed, 0), seed);
        for (int day = 1; day <= 2; ++day) {
            for (std::uint64_t i = 0; i < kDrawsPerDaySlot; ++i) {
                RandomBelow(state, 0);
            }
            EXPECT_EQ(DaySeed(seed, day), state.GeneratorSeed) << seed << " day " << day;
        }
    }
    // The last day of the cycle is one slot short of coming round to the seed again.
    EXPECT_NE(DaySeed(7, kMaxDays - 1), 7u);
}

PlayRequest ShortRequest(int jobs) {
    PlayRequest request;
    for (const std::uint8_t speck : {std::uint8_t{9}, std::uint8_t{3}}) {
        request.specs.push_back(*LotteryRulesFor(speck));
        request.exact.push_back(SolveExactOdds(request.specs.back()));
    }
    request.ratios = SheetRatios();
    request.days = 5;
    request.seed = 42;
    request.jobs = jobs;
    request.ticksPerDay = 200'000;
    return request;
}

TEST(PlayedDays, SameCountsForAnyNumberOfThreads) {
    const std::vector<PlayedSpec> one = PlayDays(ShortRequest(1), {});
    const std::vector<PlayedSpec> three = PlayDays(ShortRequest(3), {});
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(three.size(), 2u);
    for (std::size_t s = 0; s < one.size(); ++s) {
        EXPECT_EQ(one[s].rules.name, three[s].rules.name);
        EXPECT_EQ(one[s].totals, three[s].totals);
        ASSERT_EQ(one[s].ratios.size(), three[s].ratios.size());
        for (std::size_t r = 0; r < one[s].ratios.size(); ++r) {
            EXPECT_EQ(one[s].ratios[r].sumXY, three[s].ratios[r].sumXY) << r;
            EXPECT_EQ(one[s].ratios[r].sumYY, three[s].ratios[r].sumYY) << r;
            // Five days are cut into slices so there are enough batches.
            EXPECT_EQ(one[s].ratios[r].batches, 5 * 7) << r;
        }
        ASSERT_EQ(one[s].firstDay.size(), three[s].firstDay.size());
        EXPECT_EQ(one[s].firstDay.back().spins, three[s].firstDay.back().spins);
    }
    // Type X hits every 15 spins or so: the first day's counter climbs and ends on its last spin.
    const std::vector<CounterPoint>& day = one[0].firstDay;
    EXPECT_GT(day.size(), 10u);
    for (std::size_t i = 1; i < day.size(); ++i) {
        EXPECT_GT(day[i].spins, day[i - 1].spins);
        EXPECT_GE(day[i].hits, day[i - 1].hits);
    }
}

TEST(PlayedDays, CountsWhatTheDaysPlayed) {
    const std::vector<PlayedSpec> played = PlayDays(ShortRequest(2), {});
    const Tallies& t = played[0].totals;
    EXPECT_EQ(t[tally::kDayTicks], 5 * 200'000);
    EXPECT_EQ(t[tally::kSpins], t[tally::kSpinsOn] + t[tally::kSpinsOff]);
    EXPECT_EQ(t[tally::kHits], t[tally::kHitsOn] + t[tally::kHitsOff]);
    // Every chain begins with a hit drawn with the mode off; a day's chains that began before
    // the day are not counted, those that run past it are followed to their end.
    EXPECT_EQ(t[tally::kChains], t[tally::kHitsOff]);
    // Each spin but the last of each day is timed.
    EXPECT_EQ(t[tally::kTimedSpinsOn] + t[tally::kTimedSpinsOff], t[tally::kSpins] - 5);
}

TEST(PlayedDays, RejectsImpossibleRequests) {
    PlayRequest request = ShortRequest(1);
    request.days = 0;
    EXPECT_THROW(PlayDays(request, {}), std::invalid_argument);
    request.days = kMaxDays + 1;
    EXPECT_THROW(PlayDays(request, {}), std::invalid_argument);
}

}  // namespace
}  // namespace kugidama
