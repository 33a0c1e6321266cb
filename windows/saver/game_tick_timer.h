// The saver's two timers, Timer0 (the one-shot start-up) and Timer1 (the 20 ms game tick), on one
// waitable timer that the message loop waits for beside the window messages. A window timer
// (SetTimer) comes only on the system's tick of 15.6 ms, which makes a 20 ms interval 31 ms; the
// waitable timer is a high-resolution one where the system has them (Windows 10 1803 and later),
// else a plain one with the system's timer resolution raised to 1 ms while the ticks run.
#pragma once

#include <windows.h>

#include <cstdint>

#include "core/saver/saver_run_view.h"

namespace kugidama::win {

class GameTickTimer {
  public:
    // Throws ProgramError when the system gives no timer.
    GameTickTimer();
    ~GameTickTimer();
    GameTickTimer(const GameTickTimer&) = delete;
    GameTickTimer& operator=(const GameTickTimer&) = delete;

    // Runs `tick` from now on, its first tick 20 ms from now, and stops the other one; kNone
    // stops both.
    void Run(SaverTick tick);
    SaverTick Running() const { return running_; }

    // What to wait for: signalled when a tick is due. Only while a tick runs.
    HANDLE Handle() const { return timer_; }
    // Called once the handle was signalled: gives the tick that came (kNone when it had been
    // stopped meanwhile) and sets the next one. The start-up tick comes once; the game tick keeps
    // its 20 ms steps from its start, and after a late tick (a busy machine, a box that held the
    // loop) goes on 20 ms after it instead of catching up with a burst.
    SaverTick TakeTick();

    bool HighResolution() const { return highResolution_; }

  private:
    void Arm(std::int64_t dueCounts);
    std::int64_t Now() const;

    HANDLE timer_ = nullptr;
    bool highResolution_ = false;
    bool periodRaised_ = false;
    SaverTick running_ = SaverTick::kNone;
    std::int64_t countsPerSecond_ = 1;
    std::int64_t interval_ = 0;  // 20 ms in performance counts
    std::int64_t nextDue_ = 0;   // in performance counts
};

}  // namespace kugidama::win
