// ComposeReels runs on most 20 ms ticks; it should cost no more than twice a plain memcpy of the
// display's bytes. Compare BM_ComposeReels with BM_MemcpyDisplayBytes of the same run, or read
// the ratio straight from BM_ComposeReelsOverMemcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "core/display/reel_compositor.h"

namespace kugidama {
namespace {

ReelStrip NoisyStrip() {
    PixelBuffer source(kReelStripWidth, kReelStripHeight);
    Pixel value = 0x12345678u;
    for (int y = 0; y < kReelStripHeight; ++y) {
        for (int x = 0; x < kReelStripWidth; ++x) {
            value = value * 1664525u + 1013904223u;
            source.Row(y)[x] = value | 0xFF000000u;
        }
    }
    ReelStrip strip;
    strip.CopyFrom(source.data(), source.width(), source.height(), std::size_t(source.width()));
    return strip;
}

constexpr std::size_t kDisplayBytes = std::size_t(kDisplayWidth) * kDisplayHeight * sizeof(Pixel);

// Arguments: probability-change frame on (1) or off (0). The positions move every iteration and
// include windows that wrap round the strip's end.
void BM_ComposeReels(benchmark::State& state) {
    const ReelStrip strip = NoisyStrip();
    DisplayBuffer buffer;
    ReelScene scene{{198, 180, 5}, state.range(0) != 0, DisplayPhase::dpSpinning, 3};
    for (auto _ : state) {
        ComposeReels(strip, scene, buffer);
        benchmark::DoNotOptimize(buffer.pixels().data());
        benchmark::ClobberMemory();
        for (std::int32_t& pos : scene.reelPos) {
            pos = pos == 0 ? 215 : pos - 1;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDisplayBytes));
}
BENCHMARK(BM_ComposeReels)->Arg(0)->Arg(1);

void BM_MemcpyDisplayBytes(benchmark::State& state) {
    std::vector<Pixel> source(kDisplayBytes / sizeof(Pixel), 0xFF102030u);
    std::vector<Pixel> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kDisplayBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDisplayBytes));
}
BENCHMARK(BM_MemcpyDisplayBytes);

// The two alternating in one loop, so that both see the same load on a busy machine; the counter
// compose_over_memcpy is the ratio of their summed times (goal: 2 or less).
void BM_ComposeReelsOverMemcpy(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const ReelStrip strip = NoisyStrip();
    DisplayBuffer buffer;
    ReelScene scene{{198, 180, 5}, true, DisplayPhase::dpSpinning, 3};
    std::vector<Pixel> source(kDisplayBytes / sizeof(Pixel), 0xFF102030u);
    std::vector<Pixel> target(source.size());
    Clock::duration composeTime{}, memcpyTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        ComposeReels(strip, scene, buffer);
        benchmark::DoNotOptimize(buffer.pixels().data());
        benchmark::ClobberMemory();
        const auto between = Clock::now();
        std::memcpy(target.data(), source.data(), kDisplayBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        composeTime += between - start;
        memcpyTime += end - between;
        for (std::int32_t& pos : scene.reelPos) {
            pos = pos == 0 ? 215 : pos - 1;
        }
    }
    state.counters["compose_over_memcpy"] =
        memcpyTime.count() > 0 ? double(composeTime.count()) / double(memcpyTime.count()) : 0.0;
}
BENCHMARK(BM_ComposeReelsOverMemcpy);

}  // namespace
}  // namespace kugidama

BENCHMARK_MAIN();
