// The saver's timers on the waitable timer: the start-up tick comes once, the game tick again and
// again about every 20 ms, neither after a stop. The bounds are generous (a busy machine, wine).
#include "windows/saver/game_tick_timer.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace kugidama::win {
namespace {

// Waits up to `milliseconds` for the timer's handle.
bool Signalled(const GameTickTimer& timer, DWORD milliseconds) {
    return WaitForSingleObject(timer.Handle(), milliseconds) == WAIT_OBJECT_0;
}

TEST(GameTickTimer, StartUpTickComesOnceThenTheGameTickKeepsComing) {
    GameTickTimer timer;
    EXPECT_EQ(timer.Running(), SaverTick::kNone);

    timer.Run(SaverTick::kStartUp);
    ASSERT_TRUE(Signalled(timer, 5000));
    EXPECT_EQ(timer.TakeTick(), SaverTick::kStartUp);
    EXPECT_EQ(timer.Running(), SaverTick::kNone);
    EXPECT_FALSE(Signalled(timer, 200)) << "the start-up tick came twice";

    timer.Run(SaverTick::kGame);
    LARGE_INTEGER frequency{};
    LARGE_INTEGER start{};
    LARGE_INTEGER end{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    constexpr int kTicks = 25;
    for (int i = 0; i < kTicks; ++i) {
        ASSERT_TRUE(Signalled(timer, 5000)) << "tick " << i;
        EXPECT_EQ(timer.TakeTick(), SaverTick::kGame);
    }
    QueryPerformanceCounter(&end);
    const double milliseconds =
        1000.0 * double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
    // 25 ticks of 20 ms: never faster than the interval allows (a late tick is not made up with a
    // burst), never five times slower.
    EXPECT_GE(milliseconds, kTicks * 20 - 25) << "the ticks came in a burst";
    EXPECT_LE(milliseconds, kTicks * 20 * 5);

    timer.Run(SaverTick::kNone);
    EXPECT_FALSE(Signalled(timer, 200)) << "a tick came after the stop";
}

TEST(GameTickTimer, ALateTickIsNotMadeUpWithABurst) {
    GameTickTimer timer;
    timer.Run(SaverTick::kGame);
    ASSERT_TRUE(Signalled(timer, 5000));
    timer.TakeTick();
    Sleep(200);  // ten ticks missed
    ASSERT_TRUE(Signalled(timer, 5000));
    LARGE_INTEGER frequency{};
    LARGE_INTEGER taken{};
    LARGE_INTEGER next{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&taken);
    timer.TakeTick();
    ASSERT_TRUE(Signalled(timer, 5000));
    QueryPerformanceCounter(&next);
    // The next one is a whole interval away, not due at once.
    const double milliseconds =
        1000.0 * double(next.QuadPart - taken.QuadPart) / double(frequency.QuadPart);
    EXPECT_GE(milliseconds, 15.0) << "the missed ticks came in a burst";
}

}  // namespace
}  // namespace kugidama::win
