/*
 * Checks how the display window of 480 x 184 wanders over the screen. MakeStartState puts it at
 * the centred home origin, and DriftDisplay then moves the origin held in EngineState by one pixel
 * per axis on each call. The step left in DisplayDrift carries the direction from one call to the
 * next, so tests that assign origin or step by hand do so before drifting. Screens no larger than
 * the display are covered too, as are the phases that hold it still.
 */
#include "core/engine/display_drift.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/engine/engine_state.h"

namespace kugidama {
namespace {

TEST(DisplayDrift, HomeOriginCentresWithTruncation) {
    struct Case {
        std::int32_t w, h;
        ScreenPoint home;
    };
    // Half of screen minus display, rounded towards zero: 1023 gives 543 / 2 = 271, and 479 gives
    // -1 / 2 = 0, where rounding down would give -1.
    const Case cases[] = {
        {1024, 768, {272, 292}}, {480, 184, {0, 0}},     {1023, 767, {271, 291}},
        {479, 183, {0, 0}},      {400, 100, {-40, -42}}, {1, 1, {-239, -91}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HomeOriginFor(c.w, c.h), c.home) << c.w << "x" << c.h;
        const EngineState state = MakeStartState(c.w, c.h, false);
        EXPECT_EQ(state.DisplayOrigin, c.home);
        EXPECT_EQ(state.HomeOrigin, c.home);
    }
}

// Runs the drift for n ticks and returns the lefts and tops it passed through.
std::vector<ScreenPoint> Drift(EngineState& state, int n) {
    std::vector<ScreenPoint> path;
    for (int i = 0; i < n; ++i) {
        DriftDisplay(state);
        path.push_back(state.DisplayOrigin);
    }
    return path;
}

TEST(DisplayDrift, BouncesBetweenTheScreenEdges) {
    EngineState state = MakeStartState(1024, 768, false);
    // A full swing takes 1088 ticks across and 1168 down, so 20000 ticks reach every edge many
    // times.
    const auto path = Drift(state, 20000);
    const auto [minL, maxL] = std::minmax_element(path.begin(), path.end(),
                                                  [](auto a, auto b) { return a.left < b.left; });
    const auto [minT, maxT] =
        std::minmax_element(path.begin(), path.end(), [](auto a, auto b) { return a.top < b.top; });
    EXPECT_EQ(minL->left, 0);
    EXPECT_EQ(maxL->left, 544);
    EXPECT_EQ(minT->top, 0);
    EXPECT_EQ(maxT->top, 584);
    // one pixel a tick on each axis, always
    for (std::size_t i = 1; i < path.size(); ++i) {
        ASSERT_EQ(std::abs(path[i].left - path[i - 1].left), 1);
        ASSERT_EQ(std::abs(path[i].top - path[i - 1].top), 1);
    }
}

TEST(DisplayDrift, TurnsOnTheTickItTouchesAnEdge) {
    EngineState state = MakeStartState(1024, 768, false);
    state.DisplayOrigin = {543, 10};
    DriftDisplay(state);
    EXPECT_EQ(state.DisplayOrigin, (ScreenPoint{544, 11}));
    // The step is already reversed when the edge pixel is reached, so the display spends just one
    // tick there.
    EXPECT_EQ(state.DisplayDrift, (DriftStep{-1, +1}));
    DriftDisplay(state);
    EXPECT_EQ(state.DisplayOrigin, (ScreenPoint{543, 12}));

    state.DisplayOrigin = {5, 1};
    state.DisplayDrift = {-1, -1};
    DriftDisplay(state);
    EXPECT_EQ(state.DisplayOrigin, (ScreenPoint{4, 0}));
    EXPECT_EQ(state.DisplayDrift, (DriftStep{-1, +1}));
}

TEST(DisplayDrift, ExactFitAlternatesBetweenZeroAndOne) {
    EngineState state = MakeStartState(480, 184, false);
    const auto path = Drift(state, 6);
    // With no room at all, 1 is past the right limit of 0 and turns back, and 0 turns forward
    // again.
    const std::vector<std::int32_t> lefts{1, 0, 1, 0, 1, 0};
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(path[i].left, lefts[i]) << i;
        EXPECT_EQ(path[i].top, lefts[i]) << i;
    }
}

TEST(DisplayDrift, NarrowScreenCreepsRightThenAlternates) {
    EngineState state = MakeStartState(400, 768, false);
    state.DisplayDrift = {-1, +1};
    const auto path = Drift(state, 46);
    // starts going left from -40, turns at once because left <= 0 wins
    EXPECT_EQ(path[0].left, -41);
    EXPECT_EQ(path[1].left, -40);
    EXPECT_EQ(path[41].left, 0);
    EXPECT_EQ(path[42].left, 1);
    EXPECT_EQ(path[43].left, 0);
    EXPECT_EQ(path[44].left, 1);
    EXPECT_EQ(path[45].left, 0);
}

TEST(DisplayDrift, StandsStillDuringReachAndFever) {
    for (DisplayPhase phase : {DisplayPhase::dpReach, DisplayPhase::dpFever}) {
        EngineState state = MakeStartState(1024, 768, false);
        state.DisplayPhase = phase;
        // The whole state is compared, so the saved direction must survive the pause as well as
        // the origin.
        const EngineState before = state;
        DriftDisplay(state);
        EXPECT_EQ(state, before);
    }
    for (DisplayPhase phase : {DisplayPhase::dpIdle, DisplayPhase::dpSpinning}) {
        EngineState state = MakeStartState(1024, 768, false);
        state.DisplayPhase = phase;
        DriftDisplay(state);
        EXPECT_EQ(state.DisplayOrigin, (ScreenPoint{273, 293}));
    }
}

}  // namespace
}  // namespace kugidama
