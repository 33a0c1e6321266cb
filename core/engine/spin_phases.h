// The phases of a spin as value ranges of SpinStep. A phase ends by setting SpinStep to the
// first value of the next one; StepSpin dispatches on the ranges.
#pragma once

#include <cstdint>

namespace kugidama {

// First value of each phase.
inline constexpr std::int32_t kLotteryStep = 0;
inline constexpr std::int32_t kPreSpinWaitBase = 1;
inline constexpr std::int32_t kReelRunBase = 10000;
inline constexpr std::int32_t kReachActionBase = 20000;
inline constexpr std::int32_t kResultBase = 200000;
inline constexpr std::int32_t kEndSpinStep = 300000;
// Upper ends of the phase ranges that StepSpin dispatches on.
inline constexpr std::int32_t kPreSpinWaitLast = 9999;
inline constexpr std::int32_t kReelRunLast = 19999;
inline constexpr std::int32_t kReachActionLast = 199999;
inline constexpr std::int32_t kResultLast = 209999;

}  // namespace kugidama
