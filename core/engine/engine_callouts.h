// The engine's short interface to the outside world. The engine never draws, plays or writes
// anything itself: at fixed moments of a spin it calls one of these, and whoever drives the engine
// (the saver window, the headless kugidama-sim, a test) decides what that means. Every call is made
// from inside StepSpin, on the caller's thread, and must return before the tick goes on.
//
// None of them may throw. The tick has no way to resume half-way: a big hit whose sound failed to
// start must still be listed and counted, so an implementation reports its own failures (or
// ignores a sound that is not set up) and returns normally.
#pragma once

#include "core/engine/display_drift.h"
#include "core/records/settings_record.h"

namespace kugidama {

struct EngineState;

class EngineCallouts {
  public:
    virtual ~EngineCallouts() = default;

    // The display now shows what state.ReelPos, state.KakuhenMode and state.DisplayPhase give:
    // the front end brings its picture up to date (only what moved needs drawing). Called after
    // every tick that moved a reel (reel run, reach crawl, reach actions; rkAllRoll once per reel
    // it moves), on every tick of the result phase and at the end of every spin. Never draws on the
    // window itself.
    virtual void ComposeReels(const EngineState& state) = 0;

    // Fill the window area the display currently covers (origin, kDisplayWidth x kDisplayHeight)
    // with black. Called once per reach, on the first tick of the middle reel's crawl, just before
    // the display jumps to its home place, so that no picture is left behind at the old place.
    virtual void FillUnderDisplay(ScreenPoint origin) = 0;

    // The display shows black. Called during the big-hit flash, on the ticks
    // where the reels vanish, after that tick's ComposeReels.
    virtual void BlankDisplayBuffer() = 0;

    // Start the reach sound (a no-op when it is not set up). Called once per reach, on the first
    // tick of the crawl, right after FillUnderDisplay.
    virtual void StartReachSound() = 0;

    // Start the big-hit sound (a no-op when it is not set up). Called once per big hit, on the
    // first tick of the celebration, before AppendHitLine.
    virtual void StartFeverSound() = 0;

    // Add the big-hit line for state.SpinPlan.LeftSymbol to the day's list. Called once per big
    // hit, right after StartFeverSound; state.KakuhenMode is still the mode the hit was drawn in.
    virtual void AppendHitLine(const EngineState& state) = 0;

    // Show settings.fevercount, hamaricount and allcount on the information panel. Called at the
    // end of every spin's counting: on the first result tick of a plain spin, on the 21st of a
    // reach, and once more when a big hit's celebration ends (after hamaricount went back to 0).
    virtual void UpdateInfoPanel(const Settings& settings) = 0;

    // Set the three higher digits of the spins-since-hit counter (thousands, hundreds, tens) to
    // their unlit zero. Called once per big hit, on its last celebration tick, before hamaricount
    // goes back to 0 and UpdateInfoPanel runs.
    virtual void ResetHigherHamariDigits() = 0;
};

// Call-outs that draw, play and write nothing: for a driver that only wants the engine's state
// (the odds sheet's played days, a benchmark, a test). A driver that wants some of the call-outs
// derives from it and overrides just those.
class SilentCallouts : public EngineCallouts {
  public:
    void ComposeReels(const EngineState&) override {}
    void FillUnderDisplay(ScreenPoint) override {}
    void BlankDisplayBuffer() override {}
    void StartReachSound() override {}
    void StartFeverSound() override {}
    void AppendHitLine(const EngineState&) override {}
    void UpdateInfoPanel(const Settings&) override {}
    void ResetHigherHamariDigits() override {}
};

}  // namespace kugidama
