// The lottery's rules as numbers, the way the odds solver needs them: hit odds in and out of the
// mode, the reach draw, how many of the twelve symbols switch the mode on, the extra rule of the
// machine type; the reach-action columns are the engine's own table (engine/reach_kinds.h). The
// engine's lottery applies these same rules draw by draw; the played days of the odds sheet check
// one against the other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/engine/machine_types.h"
#include "core/engine/reach_kinds.h"

namespace kugidama {

struct LotteryRules {
    enum class Extra : std::uint8_t {
        kNone,
        // Type A: a hit on a mode symbol lets the next hit keep the mode whatever its symbol.
        kContinuationCredit,
        // Type C: after limiterMaxChain hits in a row that kept the mode, the next one ends it.
        kLimiter,
    };

    std::string name;               // "A" .. "E", "X"
    std::uint8_t speck = 0;         // the setting's value
    std::uint32_t oddsModeOff = 1;  // a spin hits with probability 1/odds; 0 means every spin
    std::uint32_t oddsModeOn = 1;
    std::uint32_t reachDraw = 15;  // a spin that misses reaches with probability 1/reachDraw
    int modeSymbols = 0;           // how many of the 12 symbols switch the mode on after a hit
    Extra extra = Extra::kNone;
    int limiterMaxChain = 4;
    // The mode ends on its own after this many spins without a hit (type D's time-short mode);
    // 0: it lasts until the next hit.
    int modeSpinLimit = 0;
};

// The stored numbers of the machine types, in the order of the settings dialog.
inline constexpr auto kMachineSpecks = [] {
    std::array<std::uint8_t, kMachineTypes.size()> specks{};
    for (std::size_t i = 0; i < kMachineTypes.size(); ++i) {
        specks[i] = kMachineTypes[i].speck;
    }
    return specks;
}();

// The rules of a machine type (its `speck` value), nothing for a value that names none of them.
std::optional<LotteryRules> LotteryRulesFor(std::uint8_t speck);

}  // namespace kugidama
