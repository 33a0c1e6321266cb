// Reel positions: 18 steps of 8 pixels per symbol, 216 per turn. Forward lowers the position,
// which brings the symbols by in rising order.
#pragma once

#include <cstdint>

#include "core/records/reel_geometry.h"  // kPositionsPerSymbol, kSymbolsPerReel, kPositionsPerTurn

namespace kugidama {

// Move a reel by delta positions (negative = forward) and wrap back into 0..215. A position of 216
// left by a snap comes back into range with the next move.
inline void MoveReel(std::int32_t& position, std::int32_t delta) {
    // Written as selects rather than branches: the reels move on almost every tick and the
    // direction changes often, which branch prediction handles poorly. A still reel (delta 0) is
    // left exactly where it is, 216 included.
    std::int32_t moved = position + delta;
    moved += moved < 0 ? kPositionsPerTurn : 0;
    moved -= (delta > 0 && moved > kPositionsPerTurn - 1) ? kPositionsPerTurn : 0;
    position = moved;
}

// Where a reel rests when it shows symbol s: 216 - 18 s (symbol 0 rests at 216, the same as 0).
inline constexpr std::int32_t RestPosition(std::int32_t symbol) {
    return kPositionsPerTurn - kPositionsPerSymbol * symbol;
}

// The symbol a resting reel shows at a position that is a multiple of 18.
inline constexpr std::int32_t SymbolAtRest(std::int32_t position) {
    return (kSymbolsPerReel - (position % kPositionsPerTurn) / kPositionsPerSymbol) %
           kSymbolsPerReel;
}

}  // namespace kugidama
