#include "core/engine/expected_hits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine/machine_types.h"
#include "core/records/reel_geometry.h"

namespace kugidama {

namespace {

// The lottery's state between two spins, numbered: the mode off or on, the kept count of the
// type's extra rule (type A: the credit 0..1; type C: the limiter count 0..limit), and for the
// time-short mode the spins it has covered so far.
class LotteryStates {
  public:
    explicit LotteryStates(const MachineType& type)
        : type_(type),
          kept_(type.continuationCredit ? 2
                : type.limiterChain > 0 ? type.limiterChain + 1
                                        : 1),
          covered_(type.timeShortSpins > 0 ? type.timeShortSpins : 1) {
        for (std::int32_t symbol = 0; symbol < kSymbolsPerReel; ++symbol) {
            modeSymbols_ += IsModeSymbol(type.modeSymbols, symbol) ? 1 : 0;
        }
    }

    int Count() const { return kept_ * (1 + covered_); }
    // Off: covered is meaningless and 0.
    int Index(bool on, int kept, int covered) const {
        return kept * (1 + covered_) + (on ? 1 + covered : 0);
    }
    bool On(int index) const { return index % (1 + covered_) != 0; }
    int Kept(int index) const { return index / (1 + covered_); }
    int Covered(int index) const { return On(index) ? index % (1 + covered_) - 1 : 0; }

    double HitChance(int index) const {
        const std::uint32_t odds = On(index) ? type_.oddsModeOn : type_.oddsModeOff;
        return odds == 0 ? 1.0 : 1.0 / odds;
    }

    // Where a miss leaves the state: a time-short mode that has covered its spins ends before the
    // next spin's odds are chosen.
    int AfterMiss(int index) const {
        if (!On(index) || type_.timeShortSpins == 0) {
            return index;
        }
        const int covered = Covered(index) + 1;
        return covered >= type_.timeShortSpins ? Index(false, Kept(index), 0)
                                               : Index(true, Kept(index), covered);
    }

    struct Outcome {
        double probability;
        int next;
    };
    // Where a hit leaves the state, with each outcome's chance: its symbol, then the type's rules.
    int HitOutcomes(int index, Outcome outcomes[2]) const {
        if (type_.modeSymbols == ModeSymbols::kNotDrawn) {
            // No symbol is drawn: the mode stays as it is.
            outcomes[0] = {1.0, Index(On(index), Kept(index), 0)};
            return 1;
        }
        const double symbol = static_cast<double>(modeSymbols_) / kSymbolsPerReel;
        const int kept = Kept(index);
        if (type_.continuationCredit) {
            outcomes[0] = {symbol, Index(true, 1, 0)};
            outcomes[1] = {1.0 - symbol, Index(kept > 0, 0, 0)};
        } else if (type_.limiterChain > 0) {
            outcomes[0] = kept >= type_.limiterChain ? Outcome{symbol, Index(false, 0, 0)}
                                                     : Outcome{symbol, Index(true, kept + 1, 0)};
            outcomes[1] = {1.0 - symbol, Index(false, kept, 0)};
        } else {
            outcomes[0] = {symbol, Index(true, 0, 0)};
            outcomes[1] = {1.0 - symbol, Index(false, 0, 0)};
        }
        return 2;
    }

  private:
    const MachineType& type_;
    int kept_;
    int covered_;
    int modeSymbols_ = 0;
};

}  // namespace

ExpectedHits ExpectedHitsFor(int speck, std::int64_t spins) {
    const LotteryStates states(MachineTypeFor(speck));
    const std::size_t count = static_cast<std::size_t>(states.Count());
    // Per state: its chance, the count's first and second moment on it.
    std::vector<double> chance(count), first(count), second(count);
    std::vector<double> nextChance(count), nextFirst(count), nextSecond(count);
    chance[static_cast<std::size_t>(states.Index(false, 0, 0))] = 1.0;

    const std::int64_t followed = std::clamp<std::int64_t>(spins, 0, kMaxExpectedSpins);
    double lastMean = 0;
    double lastSecond = 0;
    double mean = 0;
    double meanOfSquare = 0;
    for (std::int64_t spin = 0; spin < followed; ++spin) {
        std::fill(nextChance.begin(), nextChance.end(), 0.0);
        std::fill(nextFirst.begin(), nextFirst.end(), 0.0);
        std::fill(nextSecond.begin(), nextSecond.end(), 0.0);
        for (std::size_t s = 0; s < count; ++s) {
            if (chance[s] == 0.0 && first[s] == 0.0) {
                continue;
            }
            const double hit = states.HitChance(static_cast<int>(s));
            const std::size_t missed =
                static_cast<std::size_t>(states.AfterMiss(static_cast<int>(s)));
            nextChance[missed] += (1.0 - hit) * chance[s];
            nextFirst[missed] += (1.0 - hit) * first[s];
            nextSecond[missed] += (1.0 - hit) * second[s];
            LotteryStates::Outcome outcomes[2];
            const int n = states.HitOutcomes(static_cast<int>(s), outcomes);
            for (int k = 0; k < n; ++k) {
                const double p = hit * outcomes[k].probability;
                const std::size_t to = static_cast<std::size_t>(outcomes[k].next);
                // One more hit: N + 1 and (N + 1)^2 on this branch.
                nextChance[to] += p * chance[s];
                nextFirst[to] += p * (first[s] + chance[s]);
                nextSecond[to] += p * (second[s] + 2.0 * first[s] + chance[s]);
            }
        }
        chance.swap(nextChance);
        first.swap(nextFirst);
        second.swap(nextSecond);
        lastMean = mean;
        lastSecond = meanOfSquare - mean * mean;
        mean = 0;
        meanOfSquare = 0;
        for (std::size_t s = 0; s < count; ++s) {
            mean += first[s];
            meanOfSquare += second[s];
        }
    }
    double variance = std::max(meanOfSquare - mean * mean, 0.0);
    if (spins > followed && followed > 0) {
        // Far past any day's spins: the mean and the variance grow by their last spin's steps.
        const double extra = static_cast<double>(spins - followed);
        const double meanStep = mean - lastMean;
        const double varianceStep = variance - lastSecond;
        mean += meanStep * extra;
        variance += std::max(varianceStep, 0.0) * extra;
    }
    return {mean, std::sqrt(variance)};
}

}  // namespace kugidama
