#include "tools/odds_sheet/exact_odds.h"

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "core/records/reel_geometry.h"

namespace kugidama {

namespace {

using Q = ExactFraction;

// base^exponent, through the whole numbers above and below: a fraction in lowest terms stays so.
Q Power(const Q& base, unsigned exponent) {
    const boost::multiprecision::cpp_int num = pow(numerator(base), exponent);
    const boost::multiprecision::cpp_int den = pow(denominator(base), exponent);
    return Q(num, den);
}

// What a hit does to the kept state sigma (type A: the credit 0..1; type C: the limiter count
// 0..max; others: nothing, one state): with this probability it leaves the mode on or off and the
// kept state at `next`.
struct HitOutcome {
    Q probability;
    bool modeOn;
    int next;
};

int KeptStateCount(const LotteryRules& rules) {
    switch (rules.extra) {
        case LotteryRules::Extra::kContinuationCredit:
            return 2;
        case LotteryRules::Extra::kLimiter:
            return rules.limiterMaxChain + 1;
        case LotteryRules::Extra::kNone:
            break;
    }
    return 1;
}

std::vector<HitOutcome> HitOutcomes(const LotteryRules& rules, int sigma) {
    const Q symbol(rules.modeSymbols, kSymbolsPerReel);  // the hit symbol switches the mode on
    const Q plain = Q(1) - symbol;
    std::vector<HitOutcome> outcomes;
    switch (rules.extra) {
        case LotteryRules::Extra::kContinuationCredit:
            outcomes.push_back({symbol, true, 1});
            // Without the symbol the credit, if any, keeps the mode once.
            outcomes.push_back({plain, sigma > 0, 0});
            break;
        case LotteryRules::Extra::kLimiter:
            if (sigma >= rules.limiterMaxChain) {
                outcomes.push_back({symbol, false, 0});  // the limiter fires
            } else {
                outcomes.push_back({symbol, true, sigma + 1});
            }
            outcomes.push_back({plain, false, sigma});  // a plain hit leaves the count alone
            break;
        case LotteryRules::Extra::kNone:
            outcomes.push_back({symbol, true, 0});
            outcomes.push_back({plain, false, 0});
            break;
    }
    return outcomes;
}

Q HitChance(std::uint32_t odds) {
    return odds == 0 ? Q(1) : Q(1, odds);
}

// Solve x P = x, sum x = 1 for the row-stochastic matrix p, exactly.
std::vector<Q> StationaryDistribution(const std::vector<std::vector<Q>>& p) {
    const std::size_t n = p.size();
    // Rows are equations: column j of (P - I) transposed, the last one replaced by sum = 1.
    std::vector<std::vector<Q>> a(n, std::vector<Q>(n + 1));
    for (std::size_t j = 0; j < n; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            a[j][i] = p[i][j] - (i == j ? Q(1) : Q(0));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        a[n - 1][i] = Q(1);
    }
    a[n - 1][n] = Q(1);
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        while (pivot < n && a[pivot][col].is_zero()) {
            ++pivot;
        }
        if (pivot == n) {
            throw std::invalid_argument("the kept state has no single long-run distribution");
        }
        std::swap(a[col], a[pivot]);
        for (std::size_t row = 0; row < n; ++row) {
            if (row == col || a[row][col].is_zero()) {
                continue;
            }
            const Q factor = a[row][col] / a[col][col];
            for (std::size_t k = col; k <= n; ++k) {
                a[row][k] -= factor * a[col][k];
            }
        }
    }
    std::vector<Q> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = a[i][n] / a[i][i];
    }
    return x;
}

}  // namespace

ExactOdds SolveExactOdds(const LotteryRules& rules) {
    const int states = KeptStateCount(rules);
    const Q pOff = HitChance(rules.oddsModeOff);
    const Q pOn = HitChance(rules.oddsModeOn);
    const Q reach(1, rules.reachDraw == 0 ? 1 : rules.reachDraw);

    // The kept state from hit to hit, and where each hit leaves the mode.
    std::vector<std::vector<Q>> keptChain(states, std::vector<Q>(states));
    for (int s = 0; s < states; ++s) {
        for (const HitOutcome& o : HitOutcomes(rules, s)) {
            keptChain[s][o.next] += o.probability;
        }
    }
    const std::vector<Q> kept = StationaryDistribution(keptChain);
    // left[m][s]: share of hits that leave the mode m (0 off, 1 on) and the kept state s.
    std::vector<std::array<Q, 2>> left(states);
    for (int s = 0; s < states; ++s) {
        for (const HitOutcome& o : HitOutcomes(rules, s)) {
            left[o.next][o.modeOn ? 1 : 0] += kept[s] * o.probability;
        }
    }

    // A stretch after a hit that left the mode on: spins in the mode until a hit or, with a limit,
    // until the limit; then spins off until a hit.
    const Q stayMiss = Q(1) - pOn;
    const Q missAllLimit = rules.modeSpinLimit > 0
                               ? Power(stayMiss, static_cast<unsigned>(rules.modeSpinLimit))
                               : Q(0);
    const Q nextHitInMode = Q(1) - missAllLimit;  // q
    const Q spinsInModeAfterOn = nextHitInMode / pOn;
    const Q spinsAfterOn = spinsInModeAfterOn + missAllLimit / pOff;
    const Q spinsAfterOff = Q(1) / pOff;

    Q leftOn;
    for (int s = 0; s < states; ++s) {
        leftOn += left[s][1];
    }
    const Q leftOff = Q(1) - leftOn;

    ExactOdds odds;
    odds.meanSpinsBetweenHits = leftOff * spinsAfterOff + leftOn * spinsAfterOn;
    odds.hitProbability = Q(1) / odds.meanSpinsBetweenHits;
    odds.modeShare = leftOn * spinsInModeAfterOn / odds.meanSpinsBetweenHits;

    // The next hit, by the mode it is drawn in and the kept state it meets.
    std::vector<Q> drawnOn(states);
    std::vector<Q> drawnOff(states);
    Q hitsOn;
    for (int s = 0; s < states; ++s) {
        drawnOn[s] = left[s][1] * nextHitInMode;
        drawnOff[s] = left[s][0] + left[s][1] * missAllLimit;
        hitsOn += drawnOn[s];
    }
    const Q hitsOff = Q(1) - hitsOn;
    if (hitsOff.is_zero()) {
        throw std::invalid_argument("the mode never ends, so chains never end");
    }
    const auto keepChance = [&](const std::vector<Q>& drawn, const Q& total) -> Q {
        Q keep;
        for (int s = 0; s < states; ++s) {
            for (const HitOutcome& o : HitOutcomes(rules, s)) {
                if (o.modeOn) {
                    keep += drawn[s] * o.probability;
                }
            }
        }
        return keep / total;
    };
    odds.keepFromOff = keepChance(drawnOff, hitsOff);
    if (!hitsOn.is_zero()) {
        odds.keepFromOn = keepChance(drawnOn, hitsOn);
    }

    // Every hit drawn with the mode off starts a chain, so chains are that share of the hits.
    odds.meanChainLength = Q(1) / hitsOff;
    std::vector<Q> before(states);  // kept state before the chain's next hit, chain still alive
    for (int s = 0; s < states; ++s) {
        before[s] = drawnOff[s] / hitsOff;
    }
    Q decided;
    for (int length = 1; length < kChainLengthBins; ++length) {
        Q ends;
        std::vector<Q> after(states);
        for (int s = 0; s < states; ++s) {
            for (const HitOutcome& o : HitOutcomes(rules, s)) {
                const Q mass = before[s] * o.probability;
                if (o.modeOn) {
                    after[o.next] += mass;
                } else {
                    ends += mass;
                }
            }
        }
        for (int s = 0; s < states; ++s) {
            ends += after[s] * missAllLimit;  // the mode ran out before the next hit
            before[s] = after[s] * nextHitInMode;
        }
        odds.chainLength[length - 1] = ends;
        decided += ends;
    }
    odds.chainLength[kChainLengthBins - 1] = Q(1) - decided;

    // Reaches: every hit is one; a miss reaches with 1/reachDraw, and in the mode the missed
    // reaches of the weakest kinds are played as plain spins.
    const auto percent = [](const ReachKindRow& row, ReachColumn column) {
        return Q(row.PercentIn(column), 100u);
    };
    Q keptInMode;
    for (const ReachKindRow& row : kReachKinds) {
        if (!row.plainWhenMissedInMode) {
            keptInMode += percent(row, ReachColumn::kMiss);
        }
    }
    const Q modeOff = Q(1) - odds.modeShare;
    odds.reachRateOff = pOff + (Q(1) - pOff) * reach;
    const Q reachOn = pOn + (Q(1) - pOn) * reach * keptInMode;
    if (!odds.modeShare.is_zero()) {
        odds.reachRateOn = reachOn;
    }
    odds.reachRate = modeOff * odds.reachRateOff + odds.modeShare * reachOn;
    for (int k = 0; k < kReachKindCount; ++k) {
        const ReachKindRow& row = kReachKinds[k];
        const Q miss = percent(row, ReachColumn::kMiss);
        const Q hitOff = percent(row, ReachColumn::kHitModeOff);
        const Q hitOn = percent(row, ReachColumn::kHitModeOn);
        const Q missInMode = row.plainWhenMissedInMode ? Q(0) : miss;
        const Q share = modeOff * (pOff * hitOff + (Q(1) - pOff) * reach * miss) +
                        odds.modeShare * (pOn * hitOn + (Q(1) - pOn) * reach * missInMode);
        odds.kindAmongReaches[k] = share / odds.reachRate;
        odds.kindAmongHits[k] = hitsOff * hitOff + hitsOn * hitOn;
    }

    // Where a spin starts, in the long run: each stretch after a hit spends its spins in one
    // lottery state (type D: one per spin count while the mode lasts, then one off).
    const double meanSpins = odds.meanSpinsBetweenHits.convert_to<double>();
    const double stayMissD = stayMiss.convert_to<double>();
    for (int s = 0; s < states; ++s) {
        LotterySpinState base;
        base.continuationCredit = rules.extra == LotteryRules::Extra::kContinuationCredit ? s : 0;
        base.limiterCount = rules.extra == LotteryRules::Extra::kLimiter ? s : 0;
        const double on = left[s][1].convert_to<double>();
        const double off = left[s][0].convert_to<double>();
        if (off > 0) {
            LotterySpinState state = base;
            state.share = off * spinsAfterOff.convert_to<double>() / meanSpins;
            odds.spinStates.push_back(state);
        }
        if (on <= 0) {
            continue;
        }
        if (rules.modeSpinLimit == 0) {
            LotterySpinState state = base;
            state.kakuhenMode = true;
            state.share = on * spinsInModeAfterOn.convert_to<double>() / meanSpins;
            odds.spinStates.push_back(state);
            continue;
        }
        double reachSpin = 1.0;  // chance that the stretch reaches spin count c
        for (int c = 0; c < rules.modeSpinLimit; ++c) {
            LotterySpinState state = base;
            state.kakuhenMode = true;
            state.sessionSpins = c;
            state.share = on * reachSpin / meanSpins;
            odds.spinStates.push_back(state);
            reachSpin *= stayMissD;
        }
        LotterySpinState ranOut = base;
        ranOut.sessionSpins = rules.modeSpinLimit;
        ranOut.share = on * Q(missAllLimit / pOff).convert_to<double>() / meanSpins;
        odds.spinStates.push_back(ranOut);
    }
    return odds;
}

}  // namespace kugidama
