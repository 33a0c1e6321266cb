// The reach kinds and how the lottery draws them: for each ReachKind its share of the reach-action
// draw in each kind of spin, and whether the mode plays it when it misses. The lottery draws from
// this table and the odds sheet works its exact figures out of it, so the two read the same rules.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/engine/engine_state.h"

namespace kugidama {

// The kinds of spin that draw the reach action from a column of their own.
enum class ReachColumn : std::uint8_t {
    kMiss,        // a reach without a big hit, in either mode
    kHitModeOff,  // a big hit drawn with the mode off
    kHitModeOn,   // a big hit drawn in the mode
};

struct ReachKindRow {
    ReachKind kind;
    // Percent of the draw c (0..99) that falls on this kind, by ReachColumn.
    std::array<std::uint32_t, 3> percent;
    // A missed reach of this kind drawn in the mode is played as a plain spin, equal outer symbols
    // and all: the mode's short reel run has no room for it.
    bool plainWhenMissedInMode;

    constexpr std::uint32_t PercentIn(ReachColumn column) const {
        return percent[static_cast<std::size_t>(column)];
    }
};

inline constexpr int kReachKindCount = 8;

// In ReachKind order: c picks the first kind whose running sum of percents lies above it.
inline constexpr std::array<ReachKindRow, kReachKindCount> kReachKinds{{
    // kind, {percent on a miss, on a hit with the mode off, on a hit in it}, plain when missed
    // in the mode
    {ReachKind::rkPlain, {40, 5, 0}, true},
    {ReachKind::rkSlowRoll, {10, 5, 0}, true},
    {ReachKind::rkStepRoll, {10, 10, 10}, false},
    {ReachKind::rkRock, {10, 10, 10}, false},
    {ReachKind::rkSurge, {10, 15, 15}, false},
    {ReachKind::rkCountdown, {10, 15, 15}, false},
    {ReachKind::rkLeapfrog, {5, 20, 25}, false},
    {ReachKind::rkAllRoll, {5, 20, 25}, false},
}};

static_assert([] {
    for (std::size_t k = 0; k < kReachKinds.size(); ++k) {
        if (kReachKinds[k].kind != static_cast<ReachKind>(k)) {
            return false;
        }
    }
    return kReachKinds.back().kind == ReachKind::rkAllRoll;
}());
static_assert([] {
    for (const ReachColumn column :
         {ReachColumn::kMiss, ReachColumn::kHitModeOff, ReachColumn::kHitModeOn}) {
        std::uint32_t total = 0;
        for (const ReachKindRow& row : kReachKinds) {
            total += row.PercentIn(column);
        }
        if (total != 100) {
            return false;
        }
    }
    return true;
}());

}  // namespace kugidama
