// kugidama-sim: runs the machine without a window and prints a tick-by-tick trace.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/random_generator.h"
#include "tools/sim_options.h"
#include "tools/sim_trace.h"

// Parses the options, picks a seed and writes the trace to stdout, keeping messages on stderr; it
// exits with 2 for unusable options and 1 for a failed write.
int main(int argc, char** argv) {
    // With argc 0 there is no program name to skip, and argv + 1 would start beyond the range's
    // end.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::optional<kugidama::SimOptions> options = kugidama::ParseSimOptions(args);
    if (!options) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(kugidama::kSimUsage.size()),
                     kugidama::kSimUsage.data());
        return 2;
    }
    const std::uint32_t seed =
        options->seed ? *options->seed
                      : kugidama::MillisecondsSinceMidnightUtc(std::chrono::system_clock::now());
    if (!kugidama::RunSimTrace(*options, seed, stdout)) {
        std::fprintf(stderr, "kugidama-sim: could not write the trace\n");
        return 1;
    }
    return 0;
}
