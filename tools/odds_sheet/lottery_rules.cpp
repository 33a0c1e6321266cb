#include "tools/odds_sheet/lottery_rules.h"

#include "core/engine/machine_types.h"
#include "core/records/reel_geometry.h"

namespace kugidama {

namespace {

// Counted with the engine's own test, so the solver can never disagree with the lottery on which
// symbols switch the mode on.
int ModeSymbolCount(ModeSymbols symbols) {
    int count = 0;
    for (std::int32_t symbol = 0; symbol < kSymbolsPerReel; ++symbol) {
        count += IsModeSymbol(symbols, symbol) ? 1 : 0;
    }
    return count;
}

}  // namespace

std::optional<LotteryRules> LotteryRulesFor(std::uint8_t speck) {
    const MachineType* type = FindMachineType(speck);
    if (type == nullptr) {
        return std::nullopt;
    }
    // Everything comes from the engine's own row of the machine type.
    LotteryRules rules;
    rules.name = std::string(1, type->letter);
    rules.speck = speck;
    rules.oddsModeOff = type->oddsModeOff;
    rules.oddsModeOn = type->oddsModeOn;
    rules.reachDraw = type->reachDraw;
    rules.modeSymbols = ModeSymbolCount(type->modeSymbols);
    if (type->continuationCredit) {
        rules.extra = LotteryRules::Extra::kContinuationCredit;
    } else if (type->limiterChain > 0) {
        rules.extra = LotteryRules::Extra::kLimiter;
        rules.limiterMaxChain = type->limiterChain;
    }
    rules.modeSpinLimit = type->timeShortSpins;
    return rules;
}

}  // namespace kugidama
