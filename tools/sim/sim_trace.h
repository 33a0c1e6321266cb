// The headless run of kugidama-sim: the whole tick (drift, then one StepSpin) without a window,
// written as a line trace that an independent model of the machine can be compared with.
#pragma once

#include <cstdint>
#include <cstdio>

#include "tools/sim/sim_options.h"

namespace kugidama {

// Run options.ticks ticks from the saver's start state with the given generator seed and write
// the trace to out. Returns false when writing failed.
bool RunSimTrace(const SimOptions& options, std::uint32_t seed, std::FILE* out);

}  // namespace kugidama
