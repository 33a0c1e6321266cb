// How many big hits a machine type's odds lead one to expect in a given number of spins, exactly
// from its lottery's rules (the same rules the odds sheet solves): the mean and the spread of the
// count, for a day that starts as the saver starts one, with the mode off. The data counter sets
// the day's real count against it.
#pragma once

#include <cstdint>

namespace kugidama {

struct ExpectedHits {
    double mean = 0;
    double standardDeviation = 0;
};

// For `spins` spins of the type stored as `speck` (a number no type has: every spin hits), from
// the day's first spin. The distribution is followed spin by spin over the lottery's state (the
// mode, type A's continuation credit, type C's limiter count, type D's spins since the last hit),
// so it holds for a short day as for a long one. Spins beyond kMaxExpectedSpins count as that many
// times the rate of the last ones.
ExpectedHits ExpectedHitsFor(int speck, std::int64_t spins);

inline constexpr std::int64_t kMaxExpectedSpins = 100000;

}  // namespace kugidama
