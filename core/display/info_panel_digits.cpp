#include "core/display/info_panel_digits.h"

#include <algorithm>
#include <initializer_list>

namespace kugidama {

namespace {

// The places from left to right; each counter's places run from its highest to its ones.
enum Place : int {
    kFever10 = 0,
    kFever1,
    kHamari1000,
    kHamari100,
    kHamari10,
    kHamari1,
    kAll10000,
    kAll1000,
    kAll100,
    kAll10,
    kAll1,
};

}  // namespace

InfoPanelDigits::InfoPanelDigits(int screenWidth)
    : screenWidth_(screenWidth),
      places_{{
          {0, kInfoUnlitZeroTop, InfoStrip::kFever, false},    // fever_10
          {18, 0, InfoStrip::kFever, true},                    // fever_1
          {54, kInfoUnlitZeroTop, InfoStrip::kHamari, false},  // hamari_1000
          {72, kInfoUnlitZeroTop, InfoStrip::kHamari, false},  // hamari_100
          {90, kInfoUnlitZeroTop, InfoStrip::kHamari, false},  // hamari_10
          {108, 0, InfoStrip::kHamari, true},                  // hamari_1
          {144, kInfoUnlitZeroTop, InfoStrip::kAll, false},    // all_10000
          {162, kInfoUnlitZeroTop, InfoStrip::kAll, false},    // all_1000
          {180, kInfoUnlitZeroTop, InfoStrip::kAll, false},    // all_100
          {198, kInfoUnlitZeroTop, InfoStrip::kAll, false},    // all_10
          {216, 0, InfoStrip::kAll, true},                     // all_1
      }} {}

void InfoPanelDigits::ShareOnesPictures() {
    for (InfoDigitPlace& place : places_) {
        place.hasPicture = true;
    }
}

void InfoPanelDigits::UpdateInfoPanel(const Settings& settings) {
    ShowFeverDigits(settings.fevercount);
    ShowHamariDigits(settings.hamaricount);
    ShowAllDigits(settings.allcount);
    if (!settings.dispinf) {
        return;
    }
    if (drift_ == +1) {
        if (left_ + kWidth < screenWidth_) {
            ++left_;
        } else {
            drift_ = -1;
        }
    } else {
        if (left_ <= 0) {
            drift_ = +1;
        } else {
            --left_;
        }
    }
}

void InfoPanelDigits::ChangeScreenWidth(int screenWidth) {
    screenWidth_ = screenWidth;
    if (left_ + kWidth > screenWidth_) {
        left_ = std::max(0, screenWidth_ - kWidth);
    }
}

void InfoPanelDigits::ShowFeverDigits(std::int32_t fevercount) {
    ShowCounterDigits(fevercount, kFever1, 2);
}

void InfoPanelDigits::ShowHamariDigits(std::int32_t hamaricount) {
    ShowCounterDigits(hamaricount, kHamari1, 4);
}

void InfoPanelDigits::ShowAllDigits(std::int32_t allcount) {
    ShowCounterDigits(allcount, kAll1, 5);
}

void InfoPanelDigits::ResetHigherHamariDigits() {
    for (int place : {kHamari10, kHamari100, kHamari1000}) {
        places_[static_cast<std::size_t>(place)].top = kInfoUnlitZeroTop;
    }
}

void InfoPanelDigits::ShowCounterDigits(std::int32_t counter, int onesPlace, int placeCount) {
    // The ones place always shows; each higher place only once the counter reaches it, and the
    // first place not reached ends the run, as all places above it are not reached either.
    std::int32_t placeValue = 1;
    for (int k = 0; k < placeCount; ++k) {
        if (k > 0) {
            placeValue *= 10;
            if (counter < placeValue) {
                return;
            }
        }
        // A negative counter (only a hand-edited settings file holds one) gives a negative digit,
        // which moves the picture down past the panel and leaves the place black.
        const int digit = (counter / placeValue) % 10;
        places_[static_cast<std::size_t>(onesPlace - k)].top = -kInfoDigitHeight * digit;
    }
}

}  // namespace kugidama
