/*
 * Turns the command line into a SimOptions in one left-to-right pass. ParseSimOptions recognises
 * the option names and hands each name with its value to ApplyValue, which picks the number type
 * and range that option accepts and stores the result. Every number goes through ParseNumber, and
 * values made of several numbers are first cut up by SplitFirst. The first argument that does not
 * fit ends the parse with no result, so a caller never gets half-filled options.
 */
#include "tools/sim/sim_options.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "core/records/integer_text.h"

namespace kugidama {

namespace {

// A whole decimal number and nothing else: no blanks, no '+', no hex; a '-' only for a signed
// type, so an unsigned field rejects it.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T min = std::numeric_limits<T>::min(),
                             T max = std::numeric_limits<T>::max()) {
    const std::optional<T> value = IntegerFromText<T>(text, {.sign = LeadingSign::kMinus});
    if (!value || *value < min || *value > max) {
        return std::nullopt;
    }
    return value;
}

// "A<sep>B": two numbers around one separator.
template <typename T>
std::optional<std::pair<T, std::string_view>> SplitFirst(std::string_view text, char separator,
                                                         T min, T max) {
    // Cuts at the first separator only and hands back the rest unparsed, so calls can be chained.
    // The rest is a view into the caller's text and must not outlive it.
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<T> first = ParseNumber<T>(text.substr(0, at), min, max);
    if (!first) {
        return std::nullopt;
    }
    return std::pair{*first, text.substr(at + 1)};
}

// For "3,-2,10" the first split gives 3 and "-2,10", the second gives -2 and "10", and the last
// number must use up what remains. A fourth field therefore fails, because "10,4" is not a whole
// number.
bool ParseCounters(std::string_view text, SimOptions& options) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    const auto fever = SplitFirst<std::int32_t>(text, ',', kMin, kMax);
    if (!fever) {
        return false;
    }
    const auto hamari = SplitFirst<std::int32_t>(fever->second, ',', kMin, kMax);
    if (!hamari) {
        return false;
    }
    const auto all = ParseNumber<std::int32_t>(hamari->second);
    if (!all) {
        return false;
    }
    // Stored only once all three have parsed, so a refused value leaves the counters as they were.
    options.fevercount = fever->first;
    options.hamaricount = hamari->first;
    options.allcount = *all;
    return true;
}

bool ParseScreen(std::string_view text, SimOptions& options) {
    // A screen has at least one pixel each way; smaller than the display is allowed.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const auto width = SplitFirst<std::int32_t>(text, 'x', 1, kMax);
    if (!width) {
        return false;
    }
    const auto height = ParseNumber<std::int32_t>(width->second, 1, kMax);
    if (!height) {
        return false;
    }
    options.screenWidth = width->first;
    options.screenHeight = *height;
    return true;
}

// Must name the same options as the branches of ApplyValue: one listed only here would be reported
// as a bad value, one handled only there as an unknown argument.
constexpr std::string_view kValueOptions[] = {"--speck",    "--seed",   "--kakuhen",
                                              "--counters", "--screen", "--ticks"};

bool TakesValue(std::string_view option) {
    return std::find(std::begin(kValueOptions), std::end(kValueOptions), option) !=
           std::end(kValueOptions);
}

// Returns false when the value does not parse or is out of range. The target type sets the limit
// where no range is passed, so --speck stops at 255.
bool ApplyValue(std::string_view option, std::string_view value, SimOptions& options,
                bool& ticksGiven) {
    if (option == "--speck") {
        const auto speck = ParseNumber<std::uint8_t>(value);
        if (speck) {
            options.speck = *speck;
        }
        return speck.has_value();
    }
    if (option == "--seed") {
        options.seed = ParseNumber<std::uint32_t>(value);
        return options.seed.has_value();
    }
    if (option == "--kakuhen") {
        const auto mode = ParseNumber<std::uint8_t>(value, 0, 1);
        if (mode) {
            options.kakuhen = *mode == 1;
        }
        return mode.has_value();
    }
    if (option == "--counters") {
        return ParseCounters(value, options);
    }
    if (option == "--screen") {
        return ParseScreen(value, options);
    }
    if (option == "--ticks") {
        const auto ticks = ParseNumber<std::uint64_t>(value);
        if (ticks) {
            options.ticks = *ticks;
            // A flag is needed because 0 is a valid tick count and also the default, so the number
            // alone cannot show whether --ticks was given.
            ticksGiven = true;
        }
        return ticks.has_value();
    }
    return false;
}

}  // namespace

std::optional<SimOptions> ParseSimOptions(std::span<const std::string_view> args,
                                          std::string* problem) {
    // Returns the empty result as well as setting the message, so each error path is a single
    // return; `problem` may be null.
    const auto refuse = [problem](std::string text) -> std::optional<SimOptions> {
        if (problem != nullptr) {
            *problem = std::move(text);
        }
        return std::nullopt;
    };
    SimOptions options;
    bool ticksGiven = false;
    bool traceGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view option = args[i];
        if (option == "--trace") {
            traceGiven = true;
            continue;
        }
        if (!TakesValue(option)) {
            return refuse("unknown argument '" + std::string(option) + "'");
        }
        if (i + 1 >= args.size()) {
            return refuse(std::string(option) + " needs a value");
        }
        // The next argument is taken as the value whatever it looks like: "--seed --trace" is
        // refused as a bad value for --seed. A repeated option overwrites the earlier one.
        if (!ApplyValue(option, args[i + 1], options, ticksGiven)) {
            return refuse("bad value '" + std::string(args[i + 1]) + "' for " +
                          std::string(option));
        }
        // Steps over the value just used, so that it is not read as an option.
        ++i;
    }
    if (!ticksGiven) {
        return refuse("--ticks is missing");
    }
    if (!traceGiven) {
        return refuse("--trace is missing");
    }
    return options;
}

}  // namespace kugidama
