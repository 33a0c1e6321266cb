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

// The seed of a run given none: the moment's milliseconds since midnight UTC, mixed with a number
// of the process's own (its id). Savers started within the same millisecond (one per monitor, all
// started by one host) would otherwise play the same game on every monitor. For one moment,
// different numbers always give different seeds.
std::uint32_t ClockSeed(std::chrono::system_clock::time_point now, std::uint32_t processNumber);

// Seed the generator. Called once per saver run when the window is created; the caller reads the
// clock (ClockSeed) or passes a fixed seed to replay a run.
void SeedRandom(EngineState& state, std::uint32_t seed);

// Advance the generator once and map the new seed into 0..n-1; n = 0 gives 0 and still advances.
std::uint32_t RandomBelow(EngineState& state, std::uint32_t n);

}  // namespace kugidama
