// Command line of kugidama-sim's odds sheet (--stats).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kugidama {

inline constexpr std::string_view kStatsUsage =
    "usage: kugidama-sim --stats [--speck N|all] [--days D] [--seed S] [--jobs J] "
    "[--json FILE] [--plot FILE.svg]";

struct StatsOptions {
    std::vector<std::uint8_t> specks;  // the machine specs to play, in the dialog's order
    int days = 100;
    std::uint32_t seed = 1;
    int jobs = 1;
    std::string jsonPath;  // empty: no JSON file
    std::string plotPath;  // empty: no picture
};

// True when the arguments ask for the odds sheet rather than a trace.
bool WantsStats(std::span<const std::string_view> args);

// The arguments after the program name, --stats among them. Nothing when any is unknown, lacks
// its value or is out of range: --speck takes 1..5, 9 or "all"; --days 1..4096; --jobs 1..256.
// Without --jobs, defaultJobs is used. `problem`, when given, then says which argument it was
// (e.g. "bad value '7' for --speck").
std::optional<StatsOptions> ParseStatsOptions(std::span<const std::string_view> args,
                                              int defaultJobs, std::string* problem = nullptr);

}  // namespace kugidama
