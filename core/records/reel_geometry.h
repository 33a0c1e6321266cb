// The reels' geometry, one fact each for the engine's positions, the compositor's strip and the
// pictures drawn for it: twelve symbols to a reel, each in a 144 x 144 cell of the strip; a reel
// position is a step of 8 pixel rows, so 18 steps per symbol and 216 per turn. Standard library
// only.
#pragma once

#include <array>
#include <cstdint>

namespace kugidama {

inline constexpr std::int32_t kSymbolsPerReel = 12;
// A symbol's cell is square; a reel window shows exactly one cell.
inline constexpr std::int32_t kSymbolCellPixels = 144;
inline constexpr std::int32_t kPixelRowsPerPosition = 8;
// 18 positions to a symbol, 216 to a turn.
inline constexpr std::int32_t kPositionsPerSymbol = kSymbolCellPixels / kPixelRowsPerPosition;
inline constexpr std::int32_t kPositionsPerTurn = kPositionsPerSymbol * kSymbolsPerReel;
// The whole strip: the twelve cells one above the other.
inline constexpr std::int32_t kStripPixelRows = kSymbolCellPixels * kSymbolsPerReel;  // 1728

static_assert(kPositionsPerSymbol * kPixelRowsPerPosition == kSymbolCellPixels,
              "a symbol's cell is a whole number of positions");

// Where the left, middle and right reel stand when a run starts: at rest on symbols 1, 2 and 3
// (a reel showing symbol s rests at 216 - 18 s).
inline constexpr std::array<std::int32_t, 3> kStartReelPositions = {
    kPositionsPerTurn - 1 * kPositionsPerSymbol,  // 198
    kPositionsPerTurn - 2 * kPositionsPerSymbol,  // 180
    kPositionsPerTurn - 3 * kPositionsPerSymbol,  // 162
};

}  // namespace kugidama
