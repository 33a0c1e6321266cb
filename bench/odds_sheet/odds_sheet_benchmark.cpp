// How fast the odds sheet is made. Goal: 100 days of every machine spec (6 x 432 million ticks)
// in under 20 s on two cores; the days' memory does not grow with their number (check with
// /usr/bin/time -v build/kugidama-sim --stats --days 10 and --days 100).
#include <benchmark/benchmark.h>

#include "tools/odds_sheet/exact_odds.h"
#include "tools/odds_sheet/odds_sheet_report.h"
#include "tools/odds_sheet/played_days.h"

namespace kugidama {
namespace {

// The exact solver, by machine spec; type D's 200-spin mode brings fractions of thousands of
// digits.
void BM_SolveExactOdds(benchmark::State& bench) {
    const LotteryRules rules = *LotteryRulesFor(static_cast<std::uint8_t>(bench.range(0)));
    for (auto _ : bench) {
        ExactOdds odds = SolveExactOdds(rules);
        benchmark::DoNotOptimize(odds);
    }
}
BENCHMARK(BM_SolveExactOdds)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// Days of every machine spec, by days and threads; items are ticks.
void BM_PlayAllSpecs(benchmark::State& bench) {
    PlayRequest request;
    for (const std::uint8_t speck : kMachineSpecks) {
        request.specs.push_back(*LotteryRulesFor(speck));
        request.exact.push_back(SolveExactOdds(request.specs.back()));
    }
    request.ratios = SheetRatios();
    request.days = static_cast<int>(bench.range(0));
    request.jobs = static_cast<int>(bench.range(1));
    request.seed = 1;
    for (auto _ : bench) {
        std::vector<PlayedSpec> played = PlayDays(request, {});
        benchmark::DoNotOptimize(played);
    }
    bench.SetItemsProcessed(bench.iterations() * request.days *
                            static_cast<std::int64_t>(request.specs.size()) * kTicksPerDay);
}
BENCHMARK(BM_PlayAllSpecs)
    ->Args({1, 1})
    ->Args({10, 2})
    ->Args({100, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kugidama

BENCHMARK_MAIN();
