// Days of play on the real engine, for the odds sheet. Every day runs the whole tick (drift, then
// one StepSpin) for 4,320,000 ticks (24 hours at 50 ticks a second) and counts what each spin's
// lottery drew. Days run in parallel; each has its own stretch of the generator's cycle and its
// own start state, both derived from one seed, so a run gives the same counts for any number of
// threads. Only sums are kept, so memory does not grow with the number of days.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/odds_sheet/exact_odds.h"
#include "tools/odds_sheet/lottery_rules.h"

namespace kugidama {

inline constexpr std::int64_t kTicksPerDay = 24LL * 60 * 60 * 50;
// Each day draws fewer than this many numbers (a spin takes at least 132 ticks and at most nine
// draws), so days placed this far apart on the generator's cycle never share a draw.
inline constexpr std::uint64_t kDrawsPerDaySlot = std::uint64_t{1} << 20;
// The generator's cycle of 2^32 draws holds this many such days.
inline constexpr int kMaxDays = static_cast<int>((std::uint64_t{1} << 32) / kDrawsPerDaySlot);
// Standard errors come from at least this many batches: whole days when there are enough of them,
// otherwise equal slices of each day.
inline constexpr int kMinBatches = 32;

// What one batch of play counted; indices into Tallies.
namespace tally {
enum : int {
    kSpins,
    kSpinsOn,
    kSpinsOff,
    kHits,
    kHitsOff,
    kHitsOn,
    kKeptFromOff,  // hits drawn with the mode off that leave it on
    kKeptFromOn,
    kReaches,
    kReachesOff,
    kReachesOn,
    kReachKind,  // + kind: spins played as a reach of that kind
    kHitKind = kReachKind + kReachKindCount,
    // Reach kinds by the column they were drawn from.
    kMissOffKind = kHitKind + kReachKindCount,
    kMissOnKind = kMissOffKind + kReachKindCount,
    kHitOffKind = kMissOnKind + kReachKindCount,
    kHitOnKind = kHitOffKind + kReachKindCount,
    kChains = kHitOnKind + kReachKindCount,
    kChainHits,
    kChainLength,  // + (length - 1), the last bin for more than 10
    kTimedSpinsOn = kChainLength + kChainLengthBins,
    kTicksOn,
    kTimedSpinsOff,
    kTicksOff,
    kDayTicks,
    kCount
};
}  // namespace tally

using Tallies = std::array<std::int64_t, tally::kCount>;

// A ratio of two tallies, summed over batches with the sums a batch-means standard error needs.
struct RatioSums {
    int numerator = 0;
    int denominator = 0;
    std::int64_t batches = 0;
    std::int64_t sumX = 0;  // denominators
    std::int64_t sumY = 0;  // numerators
    std::int64_t sumXX = 0;
    std::int64_t sumXY = 0;
    std::int64_t sumYY = 0;
};

// One point of a day's data-counter graph: after this many spins, this many big hits.
struct CounterPoint {
    std::int64_t spins = 0;
    std::int64_t hits = 0;
};

struct PlayedSpec {
    LotteryRules rules;
    Tallies totals{};
    std::vector<RatioSums> ratios;       // in the order asked for
    std::vector<CounterPoint> firstDay;  // a point at every hit of day 0, and its last spin
    std::int64_t unfinishedChains = 0;   // chains still running long after their day ended
};

struct PlayRequest {
    std::vector<LotteryRules> specs;
    std::vector<ExactOdds> exact;             // the same order; gives each day's start state
    std::vector<std::pair<int, int>> ratios;  // numerator and denominator tally of every ratio
    int days = 1;
    std::uint32_t seed = 0;
    int jobs = 1;
    std::int64_t ticksPerDay = kTicksPerDay;
};

// Called now and then from the calling thread while days run: days done and days in all.
using PlayProgress = std::function<void(int done, int total)>;

// Plays all days of all specs; the result has one entry per spec, in the request's order.
std::vector<PlayedSpec> PlayDays(const PlayRequest& request, const PlayProgress& progress);

// The generator seed of day `day`: `seed` advanced day * kDrawsPerDaySlot draws.
std::uint32_t DaySeed(std::uint32_t seed, int day);

}  // namespace kugidama
