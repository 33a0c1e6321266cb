#include "tools/odds_sheet/played_days.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/engine/display_drift.h"
#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"
#include "core/engine/random_generator.h"
#include "core/engine/spin_phases.h"
#include "core/engine/spin_sequencer.h"
#include "core/records/settings_record.h"

namespace kugidama {

namespace {

// The machine's generator, x -> x * 134775813 + 1 (mod 2^32), restated so that a day can jump
// ahead along the cycle without drawing every number on the way.
constexpr std::uint32_t kGeneratorMultiplier = 134775813u;
constexpr std::uint32_t kGeneratorIncrement = 1u;

// A chain still open this long after its day ended is given up (it never happens with the real
// odds; it keeps a broken rule from running forever).
constexpr std::int64_t kMaxOverrunDays = 1;

// The screen the days are played on; only the display's drift depends on it.
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;

// A well-mixed 64-bit number from the run's seed, the machine type and the day, for choosing the
// day's start state. Independent of the engine's generator.
std::uint64_t MixedNumber(std::uint32_t seed, std::uint8_t speck, int day) {
    std::uint64_t x = (std::uint64_t{seed} << 32) ^ (std::uint64_t{speck} << 24) ^
                      static_cast<std::uint64_t>(day);
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

const LotterySpinState& PickStartState(const std::vector<LotterySpinState>& states,
                                       std::uint64_t random) {
    const double u = static_cast<double>(random >> 11) * 0x1.0p-53;
    double total = 0.0;
    for (const LotterySpinState& s : states) {
        total += s.share;
    }
    double below = 0.0;
    for (const LotterySpinState& s : states) {
        below += s.share;
        if (u * total < below) {
            return s;
        }
    }
    return states.back();
}

// All counts of one day, slice by slice, and the chain that may still be running.
class DayCounter {
  public:
    DayCounter(int slices, std::int64_t ticksPerDay, bool keepCurve)
        : slices_(static_cast<std::size_t>(slices), Tallies{}),
          ticksPerDay_(ticksPerDay),
          keepCurve_(keepCurve) {
        for (int s = 0; s < slices; ++s) {
            slices_[static_cast<std::size_t>(s)][tally::kDayTicks] =
                SliceStart(s + 1) - SliceStart(s);
        }
    }

    // A lottery ran on tick `tick` (0-based within the day) and drew `plan` in `mode`.
    void Lottery(std::int64_t tick, bool mode, const SpinPlan& plan) {
        const std::size_t slice = SliceOf(tick);
        Tallies& t = slices_[slice];
        if (lastTick_ >= 0) {
            Tallies& last = slices_[lastSlice_];
            ++last[lastMode_ ? tally::kTimedSpinsOn : tally::kTimedSpinsOff];
            last[lastMode_ ? tally::kTicksOn : tally::kTicksOff] += tick - lastTick_;
        }
        lastTick_ = tick;
        lastSlice_ = slice;
        lastMode_ = mode;

        ++t[tally::kSpins];
        ++t[mode ? tally::kSpinsOn : tally::kSpinsOff];
        if (!mode) {
            CloseChain();
        }
        const int kind = static_cast<int>(plan.ReachKind);
        if (plan.IsHit) {
            ++t[tally::kHits];
            ++t[mode ? tally::kHitsOn : tally::kHitsOff];
            if (plan.KakuhenSymbol) {
                ++t[mode ? tally::kKeptFromOn : tally::kKeptFromOff];
            }
            ++t[tally::kHitKind + kind];
            ++t[(mode ? tally::kHitOnKind : tally::kHitOffKind) + kind];
            if (!mode) {
                chainLength_ = 1;
                chainSlice_ = slice;
            } else if (chainLength_ > 0) {
                ++chainLength_;
            }
            ++spins_;
            ++hits_;
            if (keepCurve_) {
                curve_.push_back({spins_, hits_});
            }
        } else {
            ++spins_;
        }
        if (plan.IsReach) {
            ++t[tally::kReaches];
            ++t[mode ? tally::kReachesOn : tally::kReachesOff];
            ++t[tally::kReachKind + kind];
            if (!plan.IsHit) {
                ++t[(mode ? tally::kMissOnKind : tally::kMissOffKind) + kind];
            }
        }
    }

    // After the day: a lottery of the overrun that only finishes the open chain. Returns true
    // once the chain is decided.
    bool OverrunLottery(bool mode, const SpinPlan& plan) {
        if (!mode) {
            CloseChain();
            return true;
        }
        if (plan.IsHit) {
            ++chainLength_;
        }
        return false;
    }

    bool ChainOpen() const { return chainLength_ > 0; }
    void DropChain() { chainLength_ = 0; }

    void FinishCurve() {
        if (keepCurve_ && (curve_.empty() || curve_.back().spins != spins_)) {
            curve_.push_back({spins_, hits_});
        }
    }

    const std::vector<Tallies>& Slices() const { return slices_; }
    std::vector<CounterPoint>& Curve() { return curve_; }

  private:
    std::int64_t SliceStart(int s) const {
        return ticksPerDay_ * s / static_cast<std::int64_t>(slices_.size());
    }
    std::size_t SliceOf(std::int64_t tick) const {
        return static_cast<std::size_t>(tick * static_cast<std::int64_t>(slices_.size()) /
                                        ticksPerDay_);
    }

    void CloseChain() {
        if (chainLength_ == 0) {
            return;
        }
        Tallies& t = slices_[chainSlice_];
        ++t[tally::kChains];
        t[tally::kChainHits] += chainLength_;
        const std::int64_t bin = std::min<std::int64_t>(chainLength_, kChainLengthBins) - 1;
        ++t[tally::kChainLength + static_cast<int>(bin)];
        chainLength_ = 0;
    }

    std::vector<Tallies> slices_;
    std::int64_t ticksPerDay_;
    bool keepCurve_;
    std::int64_t lastTick_ = -1;
    std::size_t lastSlice_ = 0;
    bool lastMode_ = false;
    std::int64_t chainLength_ = 0;  // 0: no chain running that began inside the day
    std::size_t chainSlice_ = 0;
    std::int64_t spins_ = 0;
    std::int64_t hits_ = 0;
    std::vector<CounterPoint> curve_;
};

struct DayResult {
    std::vector<Tallies> slices;
    std::vector<CounterPoint> curve;
    bool unfinishedChain = false;
};

DayResult PlayOneDay(const LotteryRules& rules, const ExactOdds& exact, std::uint32_t seed, int day,
                     int slices, std::int64_t ticksPerDay) {
    Settings settings;
    settings.speck = rules.speck;
    EngineState state = MakeStartState(kScreenWidth, kScreenHeight, false);
    // The day begins as if the machine had been playing for ever, not as a fresh start with the
    // mode off, which would tilt every day towards the figures of the mode-off machine.
    const LotterySpinState& start =
        PickStartState(exact.spinStates, MixedNumber(seed, rules.speck, day));
    state.KakuhenMode = start.kakuhenMode;
    state.ContinuationCredit = start.continuationCredit;
    state.LimiterCount = start.limiterCount;
    state.SessionSpins = start.sessionSpins;
    settings.kakustatus = start.kakuhenMode;
    SeedRandom(state, DaySeed(seed, day));

    SilentCallouts callouts;
    DayCounter counter(slices, ticksPerDay, day == 0);
    for (std::int64_t tick = 0; tick < ticksPerDay; ++tick) {
        const bool lottery = state.SpinStep == kLotteryStep;
        DriftDisplay(state);
        StepSpin(state, settings, callouts);
        if (lottery) {
            counter.Lottery(tick, state.KakuhenMode, state.SpinPlan);
        }
    }
    counter.FinishCurve();

    // A chain that began today is followed to its end, so that long chains are not cut short
    // more often than short ones.
    DayResult result;
    for (std::int64_t tick = 0; counter.ChainOpen(); ++tick) {
        if (tick >= kMaxOverrunDays * ticksPerDay) {
            counter.DropChain();
            result.unfinishedChain = true;
            break;
        }
        const bool lottery = state.SpinStep == kLotteryStep;
        DriftDisplay(state);
        StepSpin(state, settings, callouts);
        if (lottery && counter.OverrunLottery(state.KakuhenMode, state.SpinPlan)) {
            break;
        }
    }
    result.slices = counter.Slices();
    result.curve = std::move(counter.Curve());
    return result;
}

void AddBatch(RatioSums& sums, const Tallies& batch) {
    const std::int64_t x = batch[static_cast<std::size_t>(sums.denominator)];
    const std::int64_t y = batch[static_cast<std::size_t>(sums.numerator)];
    ++sums.batches;
    sums.sumX += x;
    sums.sumY += y;
    sums.sumXX += x * x;
    sums.sumXY += x * y;
    sums.sumYY += y * y;
}

void Merge(PlayedSpec& into, const PlayedSpec& from) {
    for (std::size_t i = 0; i < into.totals.size(); ++i) {
        into.totals[i] += from.totals[i];
    }
    for (std::size_t r = 0; r < into.ratios.size(); ++r) {
        RatioSums& a = into.ratios[r];
        const RatioSums& b = from.ratios[r];
        a.batches += b.batches;
        a.sumX += b.sumX;
        a.sumY += b.sumY;
        a.sumXX += b.sumXX;
        a.sumXY += b.sumXY;
        a.sumYY += b.sumYY;
    }
    into.unfinishedChains += from.unfinishedChains;
}

}  // namespace

std::uint32_t DaySeed(std::uint32_t seed, int day) {
    // Compose the step x -> a x + c with itself by squaring: (a, c) after n steps.
    std::uint64_t steps = static_cast<std::uint64_t>(day) * kDrawsPerDaySlot;
    std::uint32_t mul = 1u;
    std::uint32_t add = 0u;
    std::uint32_t stepMul = kGeneratorMultiplier;
    std::uint32_t stepAdd = kGeneratorIncrement;
    for (; steps != 0; steps >>= 1) {
        if (steps & 1u) {
            mul = mul * stepMul;
            add = add * stepMul + stepAdd;
        }
        stepAdd = stepAdd * stepMul + stepAdd;
        stepMul = stepMul * stepMul;
    }
    return seed * mul + add;
}

std::vector<PlayedSpec> PlayDays(const PlayRequest& request, const PlayProgress& progress) {
    if (request.days < 1 || request.days > kMaxDays || request.jobs < 1 ||
        request.specs.size() != request.exact.size() || request.ticksPerDay < 1) {
        throw std::invalid_argument("bad request for played days");
    }
    const int slices =
        request.days >= kMinBatches ? 1 : (kMinBatches + request.days - 1) / request.days;
    const int specCount = static_cast<int>(request.specs.size());
    const int total = specCount * request.days;

    PlayedSpec empty;
    for (const auto& [numerator, denominator] : request.ratios) {
        RatioSums sums;
        sums.numerator = numerator;
        sums.denominator = denominator;
        empty.ratios.push_back(sums);
    }
    const int jobs = std::min(request.jobs, total);
    std::vector<std::vector<PlayedSpec>> perJob(
        static_cast<std::size_t>(jobs), std::vector<PlayedSpec>(request.specs.size(), empty));
    std::vector<std::vector<CounterPoint>> curves(request.specs.size());

    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::exception_ptr failure;
    int running = jobs;

    const auto work = [&](std::vector<PlayedSpec>& mine) {
        try {
            for (int task = next++; task < total; task = next++) {
                // Day by day across the specs, so that the specs finish together.
                const int spec = task % specCount;
                const int day = task / specCount;
                DayResult result = PlayOneDay(request.specs[static_cast<std::size_t>(spec)],
                                              request.exact[static_cast<std::size_t>(spec)],
                                              request.seed, day, slices, request.ticksPerDay);
                PlayedSpec& into = mine[static_cast<std::size_t>(spec)];
                for (const Tallies& batch : result.slices) {
                    for (std::size_t i = 0; i < batch.size(); ++i) {
                        into.totals[i] += batch[i];
                    }
                    for (RatioSums& sums : into.ratios) {
                        AddBatch(sums, batch);
                    }
                }
                into.unfinishedChains += result.unfinishedChain ? 1 : 0;
                if (day == 0) {
                    curves[static_cast<std::size_t>(spec)] = std::move(result.curve);
                }
                ++done;
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
            next = total;  // the others stop after their current day
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) {
        threads.emplace_back(work, std::ref(perJob[static_cast<std::size_t>(j)]));
    }
    // The calling thread plays too; progress is reported between its days by a helper thread
    // only when someone listens.
    std::thread reporter;
    if (progress) {
        reporter = std::thread([&] {
            std::unique_lock lock(mutex);
            while (running > 0) {
                lock.unlock();
                progress(done.load(), total);
                lock.lock();
                finished.wait_for(lock, std::chrono::milliseconds(250),
                                  [&] { return running == 0; });
            }
        });
    }
    work(perJob[0]);
    for (std::thread& t : threads) {
        t.join();
    }
    if (reporter.joinable()) {
        reporter.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (progress) {
        progress(done.load(), total);
    }

    std::vector<PlayedSpec> result(request.specs.size(), empty);
    for (std::size_t s = 0; s < result.size(); ++s) {
        result[s].rules = request.specs[s];
        for (const std::vector<PlayedSpec>& job : perJob) {
            Merge(result[s], job[s]);
        }
        result[s].firstDay = std::move(curves[s]);
    }
    return result;
}

}  // namespace kugidama
