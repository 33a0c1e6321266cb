// The long-run figures of a machine spec, exact, from its rules alone.
//
// The lottery keeps a little state from spin to spin: the mode, type A's continuation credit, type
// C's limiter count and, for type D, the spins since the last hit. That state is a Markov chain
// over spins. Between two hits only the spin count moves (and with it type D's mode, after 200
// spins); credit, limiter and mode change only at a hit. So the chain is solved at its hits: the
// state a hit leaves behind, seen from hit to hit, is a small chain of its own, and each stretch
// between two hits is a run of independent spins (geometric, with type D's one change of odds at
// its 200th spin). Its stationary distribution, weighted by the expected spins of each stretch,
// gives every per-spin figure (renewal reward); the chain at hits gives the chain lengths.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

#include "tools/odds_sheet/lottery_rules.h"

namespace kugidama {

// Exact fractions of any size. The odds of the machine are small fractions, but a few of the
// long-run figures are not: the time-short mode's 200 spins bring in (199/200)^200, whose numerator
// alone has 460 digits. Always in lowest terms with a positive denominator.
using ExactFraction = boost::multiprecision::cpp_rational;

// Chain lengths 1..10 and "more than 10".
inline constexpr int kChainLengthBins = 11;

// A lottery state at the start of a spin and its long-run share of spins.
struct LotterySpinState {
    double share = 0.0;
    bool kakuhenMode = false;
    int continuationCredit = 0;
    int limiterCount = 0;
    int sessionSpins = 0;
};

struct ExactOdds {
    // Big hits per spin.
    ExactFraction hitProbability;
    // Share of spins drawn with the mode on.
    ExactFraction modeShare;
    // Chance that a hit leaves the mode on, for hits drawn with the mode off and on. Nothing where
    // no hit is ever drawn in that mode.
    std::optional<ExactFraction> keepFromOff;
    std::optional<ExactFraction> keepFromOn;
    // A chain: a hit drawn with the mode off and every hit after it drawn with the mode on.
    ExactFraction meanChainLength;
    std::array<ExactFraction, kChainLengthBins> chainLength;  // P(1), ..., P(10), P(> 10)
    // Spins played as a reach (after the mode turned the weakest missed reaches into plain spins).
    ExactFraction reachRateOff;
    std::optional<ExactFraction> reachRateOn;  // nothing when the mode never comes
    ExactFraction reachRate;
    std::array<ExactFraction, kReachKindCount> kindAmongReaches;
    std::array<ExactFraction, kReachKindCount> kindAmongHits;
    ExactFraction meanSpinsBetweenHits;

    // The long-run distribution of the lottery's state at the start of a spin, for starting a
    // simulated day as if the machine had always been running.
    std::vector<LotterySpinState> spinStates;
};

// Throws std::invalid_argument for rules the solver cannot handle (a mode that never ends).
ExactOdds SolveExactOdds(const LotteryRules& rules);

}  // namespace kugidama
