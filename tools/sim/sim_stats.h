// kugidama-sim --stats: the odds sheet of the machine specs, exact figures beside played days.
#pragma once

#include <cstdio>

#include "tools/sim/stats_options.h"

namespace kugidama {

// Solves, plays, and writes the sheet to out (Markdown), and the JSON file and the picture when
// asked for. Progress goes to progress when it is not null. Returns the exit status: 0 when every
// tested figure agrees, 1 when some disagree or a file could not be written.
int RunSimStats(const StatsOptions& options, std::FILE* out, std::FILE* progress);

}  // namespace kugidama
