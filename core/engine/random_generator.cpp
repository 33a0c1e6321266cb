#include "core/engine/random_generator.h"

#include "core/engine/engine_state.h"

namespace kugidama {

namespace {
constexpr std::uint32_t kMultiplier = 134775813u;
constexpr std::int64_t kMillisecondsPerDay = 24LL * 60 * 60 * 1000;
}  // namespace

std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point now) {
    // The system clock counts from a UTC midnight without leap seconds, so the time of day is the
    // remainder of a whole number of days. Moments before 1970 still land in 0..86399999.
    const std::int64_t ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::int64_t ofDay = ms % kMillisecondsPerDay;
    if (ofDay < 0) {
        ofDay += kMillisecondsPerDay;
    }
    return static_cast<std::uint32_t>(ofDay);
}

std::uint32_t ClockSeed(std::chrono::system_clock::time_point now, std::uint32_t processNumber) {
    // Multiplying by an odd number is one-to-one on 32-bit numbers, and so is the exclusive or with
    // the time: neighbouring process ids land far apart and never on the same seed.
    return MillisecondsSinceMidnightUtc(now) ^ (processNumber * 0x9E3779B1u);
}

void SeedRandom(EngineState& state, std::uint32_t seed) {
    state.GeneratorSeed = seed;
}

std::uint32_t RandomBelow(EngineState& state, std::uint32_t n) {
    state.GeneratorSeed = state.GeneratorSeed * kMultiplier + 1u;
    return static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(state.GeneratorSeed)) >> 32);
}

}  // namespace kugidama
