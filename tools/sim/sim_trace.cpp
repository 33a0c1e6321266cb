/*
 * Plays the engine tick by tick and writes what happened as text lines, each opened by a kind
 * letter and the tick number. RunSimTrace builds the settings and the start state from the
 * options, then lets the engine run against TraceCallouts, which turns call-outs into E lines at
 * once or keeps them as flags. The call-outs and the two Write functions append to one
 * TraceWriter, so the order of calls is the order of lines: a tick's E lines, a P line if it was a
 * lottery tick, then its T line. StartTick must come before the engine's step, because it numbers
 * the E lines and clears the flags.
 */
#include "tools/sim/sim_trace.h"

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"
#include "core/engine/random_generator.h"
#include "core/engine/spin_phases.h"
#include "core/engine/spin_sequencer.h"
#include "core/records/settings_record.h"

namespace kugidama {

namespace {

// Lines go into a buffer that is written out in large blocks; a day of ticks is millions of
// lines.
class TraceWriter {
  public:
    // End looks at the size only after a whole line, so the buffer can pass kFlushAt by a line;
    // the extra 1024 bytes take that line without a reallocation.
    explicit TraceWriter(std::FILE* out) : out_(out) { buffer_.reserve(kFlushAt + 1024); }

    template <typename T>
    void Field(T value) {
        buffer_.push_back(' ');
        // std::to_chars does not accept bool, so flags are written as 1 or 0 by hand.
        if constexpr (std::is_same_v<T, bool>) {
            buffer_.push_back(value ? '1' : '0');
        } else {
            char digits[24];
            const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
            (void)error;  // 24 characters hold every 64-bit number
            buffer_.append(digits, end);
        }
    }

    // Starts a line: its kind letter and the tick number.
    void Begin(char kind, std::uint64_t tick) {
        buffer_.push_back(kind);
        Field(tick);
    }

    void Word(std::string_view word) {
        buffer_.push_back(' ');
        buffer_.append(word);
    }

    void End() {
        buffer_.push_back('\n');
        if (buffer_.size() >= kFlushAt) {
            Flush();
        }
    }

    // A short write clears ok_ for good. The buffer is emptied all the same, so the failed block
    // is not tried again and memory stays bounded. With an empty buffer this only returns the
    // earlier result.
    bool Flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) {
            ok_ = false;
        }
        buffer_.clear();
        return ok_;
    }

    bool ok() const { return ok_; }

  private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    std::FILE* out_;
    std::string buffer_;
    bool ok_ = true;
};

// Writes an E line per call-out and remembers whether this tick composed or blanked the display.
class TraceCallouts final : public EngineCallouts {
  public:
    explicit TraceCallouts(TraceWriter& writer) : writer_(writer) {}

    void StartTick(std::uint64_t tick) {
        tick_ = tick;
        composed = false;
        blanked = false;
    }

    // Only noted here, as in BlankDisplayBuffer: the T line carries it as a flag, so several calls
    // within one tick still show as a single 1.
    void ComposeReels(const EngineState&) override { composed = true; }
    void FillUnderDisplay(ScreenPoint) override { Event("black-fill"); }
    void BlankDisplayBuffer() override { blanked = true; }
    void StartReachSound() override { Event("reach-sound"); }
    void StartFeverSound() override { Event("fever-sound"); }
    void AppendHitLine(const EngineState&) override { Event("hit-line"); }
    void UpdateInfoPanel(const Settings&) override { Event("info-panel"); }
    void ResetHigherHamariDigits() override { Event("hamari-reset"); }

    bool composed = false;
    bool blanked = false;

  private:
    void Event(std::string_view name) {
        writer_.Begin('E', tick_);
        writer_.Word(name);
        writer_.End();
    }

    TraceWriter& writer_;
    std::uint64_t tick_ = 0;
};

// The line holds no field names, so a reader knows a value only by its position; moving or
// inserting a field changes the trace format.
void WritePlan(TraceWriter& w, std::uint64_t tick, const SpinPlan& plan) {
    w.Begin('P', tick);
    w.Field(plan.IsHit);
    w.Field(plan.IsReach);
    w.Field(static_cast<int>(plan.ReachKind));
    w.Field(plan.ReachShift);
    w.Field(plan.KakuhenSymbol);
    w.Field(plan.MiddleReverse);
    w.Field(plan.LeftOvershoot);
    w.Field(plan.RightOvershoot);
    w.Field(plan.LeftSymbol);
    w.Field(plan.MiddleSymbol);
    w.Field(plan.RightSymbol);
    w.Field(plan.StopTarget[kLeftReel]);
    w.Field(plan.StopTarget[kMiddleReel]);
    w.Field(plan.StopTarget[kRightReel]);
    w.Field(plan.MiddleRun);
    w.End();
}

// Called after the engine's step, so the values are those at the end of the tick. The counters
// come from settings and the reels from state; both must be the objects that StepSpin was given.
void WriteTick(TraceWriter& w, std::uint64_t tick, const EngineState& state,
               const Settings& settings, const TraceCallouts& callouts) {
    w.Begin('T', tick);
    w.Field(state.SpinStep);
    w.Field(state.ReelPos[kLeftReel]);
    w.Field(state.ReelPos[kMiddleReel]);
    w.Field(state.ReelPos[kRightReel]);
    w.Field(static_cast<int>(state.DisplayPhase));
    w.Field(state.KakuhenMode);
    w.Field(state.SessionSpins);
    w.Field(settings.fevercount);
    w.Field(settings.hamaricount);
    w.Field(settings.allcount);
    w.Field(settings.kakustatus);
    w.Field(callouts.composed);
    w.Field(callouts.blanked);
    w.Field(state.DisplayOrigin.left);
    w.Field(state.DisplayOrigin.top);
    w.End();
}

}  // namespace

bool RunSimTrace(const SimOptions& options, std::uint32_t seed, std::FILE* out) {
    Settings settings;
    settings.speck = options.speck;
    settings.kakustatus = options.kakuhen;
    settings.fevercount = options.fevercount;
    settings.hamaricount = options.hamaricount;
    settings.allcount = options.allcount;

    EngineState state = MakeStartState(options.screenWidth, options.screenHeight, options.kakuhen);
    // The seed is written into the state, so this has to follow MakeStartState, whose result would
    // replace it.
    SeedRandom(state, seed);

    TraceWriter writer(out);
    TraceCallouts callouts(writer);
    // Ticks count from 1, and 0 ticks give an empty trace. After a failed write the loop ends
    // early instead of playing the rest for nothing.
    for (std::uint64_t tick = 1; tick <= options.ticks && writer.ok(); ++tick) {
        callouts.StartTick(tick);
        // Read before StepSpin, which may move SpinStep on: what counts is the step the tick
        // starts with, while the plan is written only once that step has run.
        const bool lottery = state.SpinStep == kLotteryStep;
        DriftDisplay(state);
        StepSpin(state, settings, callouts);
        if (lottery) {
            WritePlan(writer, tick, state.SpinPlan);
        }
        WriteTick(writer, tick, state, settings, callouts);
    }
    // The last lines are still in the writer's buffer. fflush then empties the C library's own
    // buffer, so a failure that shows only there is reported too; out stays open for the caller.
    return writer.Flush() && std::fflush(out) == 0;
}

}  // namespace kugidama
