// Command line of kugidama-sim, the headless engine driver.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kugidama {

inline constexpr std::string_view kSimUsage =
    "usage: kugidama-sim [--speck N] [--seed S] [--kakuhen 0|1] [--counters F,H,A] "
    "[--screen WxH] --ticks T --trace";

struct SimOptions {
    std::uint8_t speck = 1;
    std::optional<std::uint32_t> seed;  // none: seed from the clock
    bool kakuhen = false;
    std::int32_t fevercount = 0;
    std::int32_t hamaricount = 0;
    std::int32_t allcount = 0;
    std::int32_t screenWidth = 1024;
    std::int32_t screenHeight = 768;
    std::uint64_t ticks = 0;
};

// The arguments after the program name. Nothing when any of them is unknown, lacks its value or
// holds a malformed or out-of-range number, or when --ticks or --trace is missing; `problem`, when
// given, then says which argument it was (e.g. "bad value '256' for --speck").
std::optional<SimOptions> ParseSimOptions(std::span<const std::string_view> args,
                                          std::string* problem = nullptr);

}  // namespace kugidama
