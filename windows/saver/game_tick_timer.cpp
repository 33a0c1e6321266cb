/*
 * Produces the saver's ticks from one waitable timer that is armed for a single shot at a time.
 * Run chooses the tick and sets the first due time; once the handle is signalled, TakeTick reports
 * the tick and arms the next game tick. Due times are kept in performance counts, and Arm turns
 * them into the timer's own units.
 */
#include "windows/saver/game_tick_timer.h"

#include <timeapi.h>

#include "core/records/program_error.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace kugidama::win {

namespace {

constexpr std::int64_t kTickMilliseconds = 20;

}  // namespace

GameTickTimer::GameTickTimer() {
    timer_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                    TIMER_ALL_ACCESS);
    highResolution_ = timer_ != nullptr;
    if (timer_ == nullptr) {
        // Older systems refuse the flag.
        timer_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    if (timer_ == nullptr) {
        throw ProgramError("タイマーを作れません (エラー " + std::to_string(GetLastError()) + ")");
    }
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    countsPerSecond_ = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    // At 10,000,000 counts a second this gives 200,000 counts.
    interval_ = countsPerSecond_ * kTickMilliseconds / 1000;
}

GameTickTimer::~GameTickTimer() {
    // Also gives back a raised timer resolution, which each timeBeginPeriod has to be paired with.
    Run(SaverTick::kNone);
    CloseHandle(timer_);
}

std::int64_t GameTickTimer::Now() const {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void GameTickTimer::Run(SaverTick tick) {
    running_ = tick;
    if (tick == SaverTick::kNone) {
        CancelWaitableTimer(timer_);
        if (periodRaised_) {
            timeEndPeriod(1);
            periodRaised_ = false;
        }
        return;
    }
    if (!highResolution_ && !periodRaised_) {
        // Raised only while ticks run: it costs the whole system power.
        periodRaised_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    }
    nextDue_ = Now() + interval_;
    Arm(nextDue_);
}

void GameTickTimer::Arm(std::int64_t dueCounts) {
    const std::int64_t wait = dueCounts - Now();
    // Relative times are negative, in 100 ns units; the clock's own changes do not move them.
    LARGE_INTEGER due{};
    due.QuadPart = wait > 0 ? -(wait * 10'000'000 / countsPerSecond_) : -1;
    // Less than 100 ns to go rounds to zero, which would be taken as an absolute time.
    if (due.QuadPart == 0) {
        due.QuadPart = -1;
    }
    if (!SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
        throw ProgramError("タイマーを動かせません (エラー " + std::to_string(GetLastError()) +
                           ")");
    }
}

SaverTick GameTickTimer::TakeTick() {
    const SaverTick tick = running_;
    if (tick == SaverTick::kStartUp) {
        // One-shot: the run starts the game tick from inside it.
        running_ = SaverTick::kNone;
    } else if (tick == SaverTick::kGame) {
        const std::int64_t now = Now();
        nextDue_ += interval_;
        // Due at 100 ms and taken at 105, the next tick is due at 120; taken at 125, it is due at
        // 145.
        if (nextDue_ <= now) {
            nextDue_ = now + interval_;
        }
        Arm(nextDue_);
    }
    return tick;
}

}  // namespace kugidama::win
