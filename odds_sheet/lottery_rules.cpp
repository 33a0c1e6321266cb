/*
 * Looks a speck up in kMachineSpecks and merges two sources into one LotteryRules: the odds, reach
 * draw and mode symbols of the engine's MachineSpec, and a name with the extra rules that hang on
 * it, set here. A speck outside the table gives nullopt.
 */
#include "odds_sheet/lottery_rules.h"

#include "engine/spin_lottery.h"

namespace kugidama {

namespace {

// The extra rules live inside the engine's lottery as plain constants; these restate them.
constexpr int kLimiterMaxChain = 4;
constexpr int kTimeShortSpins = 200;

int ModeSymbolCount(MachineSpec::ModeSymbols symbols) {
    switch (symbols) {
        case MachineSpec::ModeSymbols::kOneToSeven:
            return 4;  // 1, 3, 5, 7
        case MachineSpec::ModeSymbols::kOdd:
            return 6;  // 1, 3, 5, 7, 9, 11
        // Both cases without symbols count as 0, as would a value outside the enum.
        case MachineSpec::ModeSymbols::kNone:
        case MachineSpec::ModeSymbols::kNotDrawn:
            break;
    }
    return 0;
}

}  // namespace

std::optional<LotteryRules> LotteryRulesFor(std::uint8_t speck) {
    // Paired with kMachineSpecks by index: its third speck is C and so gets the limiter. The two
    // must keep the same order and length.
    static constexpr const char* kNames[] = {"A", "B", "C", "D", "E", "X"};
    for (std::size_t i = 0; i < kMachineSpecks.size(); ++i) {
        if (kMachineSpecks[i] != speck) {
            continue;
        }
        // Odds, reach draw and mode symbols come from the engine's own table.
        const MachineSpec spec = MachineSpecFor(speck);
        LotteryRules rules;
        rules.name = kNames[i];
        rules.speck = speck;
        rules.oddsModeOff = spec.oddsModeOff;
        rules.oddsModeOn = spec.oddsModeOn;
        rules.reachDraw = spec.reachDraw;
        rules.modeSymbols = ModeSymbolCount(spec.modeSymbols);
        // B, E and X keep the defaults of LotteryRules here.
        if (rules.name == "A") {
            rules.extra = LotteryRules::Extra::kContinuationCredit;
        } else if (rules.name == "C") {
            rules.extra = LotteryRules::Extra::kLimiter;
            rules.limiterMaxChain = kLimiterMaxChain;
        } else if (rules.name == "D") {
            rules.modeSpinLimit = kTimeShortSpins;
        }
        return rules;
    }
    return std::nullopt;
}

}  // namespace kugidama
