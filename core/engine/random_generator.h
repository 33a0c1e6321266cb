// The machine's one random generator: a 32-bit linear congruential generator whose outputs are
// mapped to a range by taking the upper half of a 64-bit product. The lottery and the reach actions
// share it, so the order of draws is part of the behaviour.
#pragma once

#include <chrono>
#include <cstdint>

namespace kugidama {

struct EngineState;

// Milliseconds since midnight UTC of the given moment: the seed a saver run starts from.
std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point now);

// Seed the generator. Called once per saver run when the window is created; the caller reads the
// clock (MillisecondsSinceMidnightUtc) or passes a fixed seed to replay a run.
void SeedRandom(EngineState& state, std::uint32_t seed);

// Advance the generator once and map the new seed into 0..n-1; n = 0 gives 0 and still advances.
std::uint32_t RandomBelow(EngineState& state, std::uint32_t n);

}  // namespace kugidama
