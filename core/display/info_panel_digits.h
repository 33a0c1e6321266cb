// What the information panel shows: eleven digit places cut from three digit strips (the day's big
// hits in two places, the spins since the last big hit in four, the day's spins in five) and where
// the 232 x 21 panel stands, sliding a pixel sideways on each update and turning at the screen's
// edges. Plain numbers, so every front end's panel paints the same digits at the same place.
#pragma once

#include <array>
#include <cstdint>

#include "core/records/settings_record.h"

namespace kugidama {

// A digit strip is 15 pixels wide and holds 11 cells of 21 rows: the lit digits 0 to 9, then an
// unlit zero.
inline constexpr int kInfoDigitWidth = 15;
inline constexpr int kInfoDigitHeight = 21;
inline constexpr int kInfoUnlitZeroTop = -kInfoDigitHeight * 10;  // the unlit zero's cell

// The strip a place is cut from.
enum class InfoStrip { kFever, kHamari, kAll };

// One digit place: a 15-wide window at `left` onto its strip, the strip shifted up by -`top` rows.
// A place without its picture shows black.
struct InfoDigitPlace {
    int left = 0;
    int top = 0;
    InfoStrip strip = InfoStrip::kFever;
    bool hasPicture = false;

    friend bool operator==(const InfoDigitPlace&, const InfoDigitPlace&) = default;
};

class InfoPanelDigits {
  public:
    static constexpr int kWidth = 232;
    static constexpr int kHeight = 21;
    static constexpr int kPlaceCount = 11;

    // A panel at the screen's left edge, sliding over `screenWidth` pixels; only the three ones
    // places have their pictures.
    explicit InfoPanelDigits(int screenWidth);

    // Start-up, before the panel is first shown: every higher place takes the picture of its
    // counter's ones place. Until then the higher places show black.
    void ShareOnesPictures();

    // Shows the three counters and, when dispinf is on, slides the panel one pixel (or turns it
    // round at an edge, without moving, on that update).
    void UpdateInfoPanel(const Settings& settings);

    // Each sets the places of one counter. A place shows its digit only once the counter reaches
    // it (10 for tens, 100 for hundreds, ...); below that it keeps what it showed, so leading
    // places stay unlit zeros until first reached. Places above the highest are not shown.
    void ShowFeverDigits(std::int32_t fevercount);
    void ShowHamariDigits(std::int32_t hamaricount);
    void ShowAllDigits(std::int32_t allcount);

    // At the end of a big hit's flash: the three higher places of the spins-since-hit counter go
    // back to their unlit zero, since the count starts again from 0 and would otherwise keep them.
    void ResetHigherHamariDigits();

    // The screen changed width: the panel slides over the new width from now on, and a panel
    // that would stand beyond its right edge moves back onto it.
    void ChangeScreenWidth(int screenWidth);

    const std::array<InfoDigitPlace, kPlaceCount>& Places() const { return places_; }
    // The panel's left edge on the screen; its top is always 0.
    int Left() const { return left_; }

    friend bool operator==(const InfoPanelDigits&, const InfoPanelDigits&) = default;

  private:
    void ShowCounterDigits(std::int32_t counter, int onesPlace, int placeCount);

    int screenWidth_;
    int left_ = 0;
    int drift_ = +1;  // +1 moving right, -1 moving left; kept for the whole run
    std::array<InfoDigitPlace, kPlaceCount> places_;
};

}  // namespace kugidama
