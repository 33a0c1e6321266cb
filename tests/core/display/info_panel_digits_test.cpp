// The information panel's digits and slide, as numbers: which cell of its strip each place shows
// and where the panel stands. The Qt panel's tests check the same on its pixels.
#include "core/display/info_panel_digits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kugidama {
namespace {

// What a place shows: a lit digit 0..9, the unlit zero, black (no picture) or nothing of the strip
// (a negative digit pushes it below the panel).
constexpr int kUnlit = 10;
constexpr int kBlack = -1;
constexpr int kBelow = -2;
using Cells = std::array<int, InfoPanelDigits::kPlaceCount>;

Cells CellsOf(const InfoPanelDigits& digits) {
    Cells cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const InfoDigitPlace& place = digits.Places()[i];
        if (!place.hasPicture) {
            cells[i] = kBlack;
        } else if (place.top > 0) {
            cells[i] = kBelow;
        } else {
            cells[i] = -place.top / kInfoDigitHeight;
        }
    }
    return cells;
}

TEST(InfoPanelDigits, HigherPlacesAreBlackUntilTheyShareTheOnesPicture) {
    InfoPanelDigits digits(1024);
    EXPECT_EQ(CellsOf(digits),
              (Cells{kBlack, 0, kBlack, kBlack, kBlack, 0, kBlack, kBlack, kBlack, kBlack, 0}));
    digits.ShareOnesPictures();
    EXPECT_EQ(CellsOf(digits),
              (Cells{kUnlit, 0, kUnlit, kUnlit, kUnlit, 0, kUnlit, kUnlit, kUnlit, kUnlit, 0}));
}

TEST(InfoPanelDigits, CountersShowTheirDigitsOnceReached) {
    struct Step {
        std::int32_t fevercount, hamaricount, allcount;
        Cells cells;
    };
    // One day's run of updates; each step starts from what the one before left on the panel.
    const Step steps[] = {
        {0, 7, 7, {kUnlit, 0, kUnlit, kUnlit, kUnlit, 7, kUnlit, kUnlit, kUnlit, kUnlit, 7}},
        {1, 57, 99, {kUnlit, 1, kUnlit, kUnlit, 5, 7, kUnlit, kUnlit, kUnlit, 9, 9}},
        // Counted down without the reset: the tens place keeps its 5.
        {1, 3, 100, {kUnlit, 1, kUnlit, kUnlit, 5, 3, kUnlit, kUnlit, 1, 0, 0}},
        {105, 1234, 9999, {0, 5, 1, 2, 3, 4, kUnlit, 9, 9, 9, 9}},
        {105, 1234, 10000, {0, 5, 1, 2, 3, 4, 1, 0, 0, 0, 0}},
        // Beyond the highest place a counter shows modulo 100, 10000, 100000.
        {1999, 123456, 1234567, {9, 9, 3, 4, 5, 6, 3, 4, 5, 6, 7}},
        // Only a hand-edited file holds a negative counter: its ones place shows nothing.
        {1999, 123456, -5, {9, 9, 3, 4, 5, 6, 3, 4, 5, 6, kBelow}},
    };
    InfoPanelDigits digits(1024);
    digits.ShareOnesPictures();
    Settings settings;
    settings.dispinf = true;
    for (const Step& step : steps) {
        settings.fevercount = step.fevercount;
        settings.hamaricount = step.hamaricount;
        settings.allcount = step.allcount;
        digits.UpdateInfoPanel(settings);
        EXPECT_EQ(CellsOf(digits), step.cells)
            << "counters " << step.fevercount << ", " << step.hamaricount << ", " << step.allcount;
    }
}

TEST(InfoPanelDigits, BigHitResetsTheHigherHamariPlaces) {
    InfoPanelDigits digits(1024);
    digits.ShareOnesPictures();
    Settings settings;
    settings.fevercount = 2;
    settings.hamaricount = 1234;
    settings.allcount = 4321;
    digits.UpdateInfoPanel(settings);
    // The end of the flash, in the order the sequencer runs it.
    digits.ResetHigherHamariDigits();
    settings.hamaricount = 0;
    digits.UpdateInfoPanel(settings);
    EXPECT_EQ(CellsOf(digits), (Cells{kUnlit, 2, kUnlit, kUnlit, kUnlit, 0, kUnlit, 4, 3, 2, 1}));
}

TEST(InfoPanelDigits, SlidesOnePixelPerUpdateAndTurnsAtTheEdges) {
    struct Case {
        int screenWidth;
        bool dispinf;
        std::vector<int> leftsAfterEachUpdate;
    };
    const Case cases[] = {
        // Room for 4 pixels: an update at an edge only turns the panel round.
        {236, true, {1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2}},
        // Exactly the panel's width: it turns at once and never moves.
        {232, true, {0, 0, 0, 0}},
        // Narrower than the panel: it stays put at the left edge.
        {200, true, {0, 0, 0, 0}},
        // With the panel off it never moves.
        {400, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        InfoPanelDigits digits(c.screenWidth);
        Settings settings;
        settings.dispinf = c.dispinf;
        for (std::size_t i = 0; i < c.leftsAfterEachUpdate.size(); ++i) {
            digits.UpdateInfoPanel(settings);
            EXPECT_EQ(digits.Left(), c.leftsAfterEachUpdate[i])
                << "screen width " << c.screenWidth << ", update " << i + 1;
        }
    }
}

// A narrower screen under the sliding panel brings it back onto the screen, and it slides
// between the new edges; a wider one lets it slide further.
TEST(InfoPanelDigits, FollowsANewScreenWidth) {
    Settings settings;
    settings.dispinf = true;
    InfoPanelDigits digits(240);
    for (int i = 0; i < 8; ++i) {
        digits.UpdateInfoPanel(settings);
    }
    ASSERT_EQ(digits.Left(), 8);
    digits.ChangeScreenWidth(236);
    EXPECT_EQ(digits.Left(), 4);
    std::vector<int> lefts;
    for (int i = 0; i < 6; ++i) {
        digits.UpdateInfoPanel(settings);
        lefts.push_back(digits.Left());
    }
    EXPECT_EQ(lefts, (std::vector<int>{4, 3, 2, 1, 0, 0}));
    digits.ChangeScreenWidth(100);
    EXPECT_EQ(digits.Left(), 0);
    digits.ChangeScreenWidth(1000);
    EXPECT_EQ(digits.Left(), 0);
}

}  // namespace
}  // namespace kugidama
