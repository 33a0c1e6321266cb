/*
 * Turns the odds sheet's command line into a StatsOptions, or into a refusal with a reason.
 * ParseStatsOptions starts from the defaults and walks the arguments once, left to right:
 * TakesValue tells whether an option is known, ApplyValue checks the argument after it and stores
 * the result, and the first fault ends the parse. Options may come in any order, and of a repeated
 * one, other than --stats, the last value counts.
 */
#include "tools/sim/stats_options.h"

#include <algorithm>

#include "core/records/integer_text.h"
#include "tools/odds_sheet/lottery_rules.h"
#include "tools/odds_sheet/played_days.h"

namespace kugidama {

namespace {

constexpr int kMaxJobs = 256;

// A whole decimal number in [min, max] and nothing else: no blanks, no sign, no hex.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T min, T max) {
    const std::optional<T> value = IntegerFromText<T>(text);
    if (!value || *value < min || *value > max) {
        return std::nullopt;
    }
    return value;
}

// Returns false for a bad value and then leaves options as they were; the value_or calls below
// write the old number back in that case.
bool ApplyValue(std::string_view option, std::string_view value, StatsOptions& options) {
    if (option == "--speck") {
        if (value == "all") {
            options.specks.assign(kMachineSpecks.begin(), kMachineSpecks.end());
            return true;
        }
        // The range keeps the cast to eight bits lossless; without it 257 would pass as 1.
        // LotteryRulesFor then decides: 7 is within the range but has no rules, so it is refused.
        const auto speck = ParseNumber<int>(value, 0, 255);
        if (!speck || !LotteryRulesFor(static_cast<std::uint8_t>(*speck))) {
            return false;
        }
        options.specks = {static_cast<std::uint8_t>(*speck)};
        return true;
    }
    if (option == "--days") {
        const auto days = ParseNumber<int>(value, 1, kMaxDays);
        options.days = days.value_or(options.days);
        return days.has_value();
    }
    if (option == "--seed") {
        const auto seed = ParseNumber<std::uint32_t>(value, 0, UINT32_MAX);
        options.seed = seed.value_or(options.seed);
        return seed.has_value();
    }
    if (option == "--jobs") {
        const auto jobs = ParseNumber<int>(value, 1, kMaxJobs);
        options.jobs = jobs.value_or(options.jobs);
        return jobs.has_value();
    }
    if (option == "--json" || option == "--plot") {
        // An empty path stands for "no file" in StatsOptions, so accepting one would silently drop
        // the output that was asked for.
        if (value.empty()) {
            return false;
        }
        (option == "--json" ? options.jsonPath : options.plotPath) = std::string(value);
        return true;
    }
    return false;
}

// Must name the same options as ApplyValue: one missing here is reported as unknown, one missing
// there as a bad value.
bool TakesValue(std::string_view option) {
    for (const std::string_view known :
         {"--speck", "--days", "--seed", "--jobs", "--json", "--plot"}) {
        if (option == known) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool WantsStats(std::span<const std::string_view> args) {
    return std::find(args.begin(), args.end(), std::string_view("--stats")) != args.end();
}

std::optional<StatsOptions> ParseStatsOptions(std::span<const std::string_view> args,
                                              int defaultJobs, std::string* problem) {
    const auto refuse = [problem](std::string text) -> std::optional<StatsOptions> {
        if (problem != nullptr) {
            *problem = std::move(text);
        }
        return std::nullopt;
    };
    StatsOptions options;
    options.specks.assign(kMachineSpecks.begin(), kMachineSpecks.end());
    // The caller's default is pulled into range, so 0 becomes 1, whereas a --jobs value out of
    // range is refused.
    options.jobs = std::clamp(defaultJobs, 1, kMaxJobs);
    bool statsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--stats") {
            if (statsGiven) {
                return refuse("--stats is given twice");
            }
            statsGiven = true;
            continue;
        }
        if (!TakesValue(option)) {
            return refuse("unknown argument '" + std::string(option) + "'");
        }
        // A value that looks like the next option means this one's value is missing.
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
            // This also refuses a file name that begins with two dashes; written as ./--name it
            // passes.
            return refuse(std::string(option) + " needs a value");
        }
        if (!ApplyValue(option, args[i + 1], options)) {
            return refuse("bad value '" + std::string(args[i + 1]) + "' for " +
                          std::string(option));
        }
        // Skips the value just used, so it is not read as an option in the next round.
        ++i;
    }
    if (!statsGiven) {
        return refuse("--stats is missing");
    }
    return options;
}

}  // namespace kugidama
