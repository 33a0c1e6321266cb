/*
 * Checks the engine code that moves the display about the screen one pixel a tick and fits it to a
 * screen of another size. A test builds an EngineState for a screen size, sets its origin, step or
 * phase where the case needs it, and then calls DriftDisplay or FitDisplayToScreen on it. Both
 * change the state in place, so each tick goes on from the origin and step the last one left. The
 * numbers rest on a display of 480 x 184, which gives a 1024 x 768 screen the far limits 544 and
 * 584.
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
    // Home is half of screen less display on each axis, rounded towards zero: 1023 gives 543 / 2 =
    // 271, and 479 gives -1 / 2 = 0 where rounding down would give -1. A screen smaller than the
    // display has a negative home, as (400 - 480) / 2 = -40.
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
        // Stored after the step, so path[0] is the place after the first tick and the starting
        // place is not in the path.
        path.push_back(state.DisplayOrigin);
    }
    return path;
}

TEST(DisplayDrift, BouncesBetweenTheScreenEdges) {
    EngineState state = MakeStartState(1024, 768, false);
    // A way there and back takes 2 * 544 = 1088 ticks across and 2 * 584 = 1168 down, so 20000
    // ticks meet all four edges many times.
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
    // The step is reversed on the tick that reaches 544, not on the next one, which would already
    // stand at 545. The axes turn independently: top keeps its +1.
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
    // The far limit is 0 here, so at 0 both edges are touched and the near one decides: step +1.
    // At 1 only the far edge is passed, which sends it back. Both axes start at 0 with the same
    // limit, so one list serves for both.
    const std::vector<std::int32_t> lefts{1, 0, 1, 0, 1, 0};
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(path[i].left, lefts[i]) << i;
        EXPECT_EQ(path[i].top, lefts[i]) << i;
    }
}

TEST(DisplayDrift, NarrowScreenCreepsRightThenAlternates) {
    EngineState state = MakeStartState(400, 768, false);
    // A new state steps right and down; this sends it left first. The far limit is 400 - 480 =
    // -80, so the display is beyond it from the start, yet it keeps going right while left <= 0.
    // From -41 at path[0] it reaches 0 at path[41].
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
        // Taken after the phase is set, so the comparison covers the step as well as the origin: a
        // held display must not turn either.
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

// A new screen under the running display: home is the new centre; a display at home (or held
// there by a reach or a big hit) goes with it, a drifting one stays as far as the screen holds it.
TEST(DisplayDrift, FitsTheDisplayToANewScreen) {
    struct Case {
        const char* name;
        ScreenPoint before;
        DisplayPhase phase;
        std::int32_t w, h;
        ScreenPoint after;
    };
    // The far limits are 320 and 416 on 800 x 600, which is where {544, 584} is pulled back to. On
    // 400 x 100 they are negative, and the near edge wins again: the result is {0, 0}, not the
    // home {-40, -42}.
    const Case cases[] = {
        {"at home", {272, 292}, DisplayPhase::dpIdle, 800, 600, {160, 208}},
        {"in a reach", {10, 10}, DisplayPhase::dpReach, 800, 600, {160, 208}},
        {"in a flash", {10, 10}, DisplayPhase::dpFever, 1920, 1080, {720, 448}},
        {"held whole", {100, 50}, DisplayPhase::dpSpinning, 800, 600, {100, 50}},
        {"beyond the right and bottom", {544, 584}, DisplayPhase::dpIdle, 800, 600, {320, 416}},
        {"a larger screen keeps it", {544, 584}, DisplayPhase::dpIdle, 1920, 1080, {544, 584}},
        {"smaller than the display", {300, 300}, DisplayPhase::dpIdle, 400, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineState state = MakeStartState(1024, 768, false);
        state.DisplayOrigin = c.before;
        state.DisplayPhase = c.phase;
        FitDisplayToScreen(state, c.w, c.h);
        EXPECT_EQ(state.DisplayOrigin, c.after);
        EXPECT_EQ(state.HomeOrigin, HomeOriginFor(c.w, c.h));
        EXPECT_EQ(state.ScreenWidth, c.w);
        EXPECT_EQ(state.ScreenHeight, c.h);
    }
    // The drift goes on between the new edges.
    EngineState state = MakeStartState(1024, 768, false);
    // Fitting pulls this back to {320, 416}, right on both far limits, while the step was still
    // right and down. The first tick must already lead inwards, since 321 would fail the checks
    // below.
    state.DisplayOrigin = {500, 500};
    FitDisplayToScreen(state, 800, 600);
    const auto path = Drift(state, 3000);
    for (const ScreenPoint& at : path) {
        ASSERT_GE(at.left, 0);
        ASSERT_LE(at.left, 800 - kDisplayWidth);
        ASSERT_GE(at.top, 0);
        ASSERT_LE(at.top, 600 - kDisplayHeight);
    }
}

}  // namespace
}  // namespace kugidama
