// Call-outs that remember what the engine asked for, in order, so the tests can check when and
// in which order the engine talks to the outside.
#pragma once

#include <string>
#include <vector>

#include "core/engine/engine_callouts.h"
#include "core/engine/engine_state.h"

namespace kugidama::test {

struct RecordingCallouts : EngineCallouts {
    void ComposeReels(const EngineState&) override { ++composeCount; }
    void FillUnderDisplay(ScreenPoint origin) override {
        events.push_back("black-fill");
        fillOrigins.push_back(origin);
    }
    void BlankDisplayBuffer() override { ++blankCount; }
    void StartReachSound() override { events.push_back("reach-sound"); }
    void StartFeverSound() override { events.push_back("fever-sound"); }
    void AppendHitLine(const EngineState& state) override {
        events.push_back("hit-line");
        hitLineModes.push_back(state.KakuhenMode);
        hitLineSymbols.push_back(state.SpinPlan.LeftSymbol);
    }
    void UpdateInfoPanel(const Settings& settings) override {
        events.push_back("info-panel");
        panelHamari.push_back(settings.hamaricount);
    }
    void ResetHigherHamariDigits() override { events.push_back("hamari-reset"); }

    // Forget everything, e.g. at the start of a tick.
    void Clear() { *this = RecordingCallouts{}; }

    int composeCount = 0;
    int blankCount = 0;
    std::vector<std::string> events;
    std::vector<ScreenPoint> fillOrigins;
    std::vector<bool> hitLineModes;
    std::vector<int> hitLineSymbols;
    std::vector<int> panelHamari;
};

}  // namespace kugidama::test
