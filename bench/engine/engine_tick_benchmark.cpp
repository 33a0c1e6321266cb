// How fast the machine plays without a window: drift plus one StepSpin per tick, with call-outs
// that do nothing. Goal: a whole day of play (24 h of 20 ms ticks) well under 0.1 s on one core.
#include <benchmark/benchmark.h>

#include "core/engine/display_drift.h"
#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"
#include "core/engine/random_generator.h"
#include "core/engine/spin_sequencer.h"

namespace kugidama {
namespace {

constexpr std::int64_t kTicksPerDay = 24LL * 60 * 60 * 50;  // 4,320,000

// Counts the pictures, so the compose call cannot be left out; does nothing else.
struct CountingCallouts final : SilentCallouts {
    void ComposeReels(const EngineState&) override { ++composed; }
    std::int64_t composed = 0;
};

void PlayTicks(benchmark::State& bench, std::int64_t ticksPerIteration) {
    Settings settings;
    settings.speck = static_cast<std::uint8_t>(bench.range(0));
    EngineState state = MakeStartState(1024, 768, false);
    SeedRandom(state, 20240229u);
    CountingCallouts callouts;
    for (auto _ : bench) {
        for (std::int64_t i = 0; i < ticksPerIteration; ++i) {
            DriftDisplay(state);
            StepSpin(state, settings, callouts);
        }
        benchmark::DoNotOptimize(state);
        benchmark::DoNotOptimize(callouts.composed);
    }
    bench.SetItemsProcessed(bench.iterations() * ticksPerIteration);
}

// Ticks per second, by machine spec (type A, type X with its frequent hits, an unknown spec that
// hits every spin).
void BM_HeadlessTicks(benchmark::State& bench) {
    PlayTicks(bench, 100'000);
}
BENCHMARK(BM_HeadlessTicks)->Arg(1)->Arg(9)->Arg(0)->Unit(benchmark::kMicrosecond);

// One whole day of play on type A.
void BM_WholeDayOfPlay(benchmark::State& bench) {
    PlayTicks(bench, kTicksPerDay);
}
BENCHMARK(BM_WholeDayOfPlay)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kugidama

BENCHMARK_MAIN();
