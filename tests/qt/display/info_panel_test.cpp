#include "qt/display/info_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <array>
#include <memory>
#include <string>

#include "art/art_pictures.h"

namespace kugidama {
namespace {

QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "display_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

constexpr int kBlank = -1;  // a place with no picture: black
constexpr int kUnlit = 10;  // the unlit zero's cell
constexpr std::array<int, 11> kPlaceLefts = {0, 18, 54, 72, 90, 108, 144, 162, 180, 198, 216};
constexpr std::array<const char*, 11> kPlaceNames = {
    "fever_10",  "fever_1",  "hamari_1000", "hamari_100", "hamari_10", "hamari_1",
    "all_10000", "all_1000", "all_100",     "all_10",     "all_1"};

// Cells shown at the eleven places, left to right.
using Cells = std::array<int, 11>;
const Cells kNewDay = {kUnlit, 0, kUnlit, kUnlit, kUnlit, 0, kUnlit, kUnlit, kUnlit, kUnlit, 0};

// Every pixel of these strips names its strip, row and column, so a place that shows the wrong
// cell, the right cell a row off, or another counter's strip cannot pass.
QImage TellTaleStrip(int strip) {
    QImage image(15, 231, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(16 + 60 * strip + x, y, 200));
        }
    }
    return image;
}

const QRgb kParentColour = qRgb(255, 0, 255);  // never in a panel picture

class InfpanelTest : public testing::Test {
  protected:
    void SetUp() override { TestApp(); }

    // Builds the window and the panel the way the saver's start-up does, with the counters and
    // dispinf already set in settings_.
    void StartUp(int screenWidth, DigitStrips strips) {
        window_ = std::make_unique<QWidget>();
        window_->resize(std::max(screenWidth, Infpanel::kPanelWidth) + 10, 40);
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, QColor(kParentColour));
        window_->setPalette(palette);
        window_->setAutoFillBackground(true);
        strips_ = strips;
        panel_ = new Infpanel(settings_, screenWidth, strips, window_.get());
        window_->show();
        panel_->ShareOnesPictures();
        panel_->UpdateInfoPanel();
        panel_->setVisible(settings_.dispinf);
    }
    void StartUp(int screenWidth = 1024) {
        StartUp(screenWidth, {TellTaleStrip(0), TellTaleStrip(1), TellTaleStrip(2)});
    }

    const QImage& StripOfPlace(int place) const {
        return place < 2 ? strips_.fever : place < 6 ? strips_.hamari : strips_.all;
    }

    // The panel as it renders, against what the cells should give. Returns the first place that
    // differs (or the gap between places), or an empty string.
    std::string Mismatch(const Cells& cells) const {
        const QImage shown = panel_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown.size() != QSize(232, 21)) {
            return "panel is not 232 x 21";
        }
        for (int x = 0; x < 232; ++x) {
            int place = kBlank;
            for (int p = 0; p < 11; ++p) {
                if (x >= kPlaceLefts[p] && x < kPlaceLefts[p] + 15) {
                    place = p;
                }
            }
            for (int y = 0; y < 21; ++y) {
                QRgb want = qRgb(0, 0, 0);
                if (place != kBlank && cells[place] != kBlank) {
                    const QImage strip = StripOfPlace(place).convertToFormat(QImage::Format_RGB32);
                    want = strip.pixel(x - kPlaceLefts[place], 21 * cells[place] + y);
                }
                if (shown.pixel(x, y) != want) {
                    return (place == kBlank ? std::string("gap") : kPlaceNames[place]) +
                           " differs at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return {};
    }

    // The panel's left edge as the window shows it; -1 when the panel does not show.
    int LeftOnWindow() const {
        const QImage shown = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, 5) != kParentColour) {
                return x;
            }
        }
        return -1;
    }

    Settings settings_;
    DigitStrips strips_;
    std::unique_ptr<QWidget> window_;
    Infpanel* panel_ = nullptr;  // owned by window_
};

TEST_F(InfpanelTest, NewDayShowsLitZerosInTheOnesPlaces) {
    settings_.dispinf = true;
    StartUp();
    EXPECT_EQ(Mismatch(kNewDay), "");
}

TEST_F(InfpanelTest, HigherPlacesAreBlackUntilTheyShareTheOnesPicture) {
    window_ = std::make_unique<QWidget>();
    strips_ = {TellTaleStrip(0), TellTaleStrip(1), TellTaleStrip(2)};
    panel_ = new Infpanel(settings_, 1024, strips_, window_.get());
    EXPECT_EQ(Mismatch({kBlank, 0, kBlank, kBlank, kBlank, 0, kBlank, kBlank, kBlank, kBlank, 0}),
              "");
    panel_->ShareOnesPictures();
    EXPECT_EQ(Mismatch(kNewDay), "");
}

TEST_F(InfpanelTest, CountersShowTheirDigitsOnceReached) {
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
    };
    settings_.dispinf = true;
    StartUp();
    for (const Step& step : steps) {
        settings_.fevercount = step.fevercount;
        settings_.hamaricount = step.hamaricount;
        settings_.allcount = step.allcount;
        panel_->UpdateInfoPanel();
        EXPECT_EQ(Mismatch(step.cells), "")
            << "counters " << step.fevercount << ", " << step.hamaricount << ", " << step.allcount;
    }
}

TEST_F(InfpanelTest, BigHitResetsTheHigherHamariPlaces) {
    settings_.dispinf = true;
    settings_.fevercount = 2;
    settings_.hamaricount = 1234;
    settings_.allcount = 4321;
    StartUp();
    EXPECT_EQ(Mismatch({kUnlit, 2, 1, 2, 3, 4, kUnlit, 4, 3, 2, 1}), "");

    // The end of the flash, in the order the sequencer runs it.
    panel_->ResetHigherHamariDigits();
    settings_.hamaricount = 0;
    panel_->UpdateInfoPanel();
    EXPECT_EQ(Mismatch({kUnlit, 2, kUnlit, kUnlit, kUnlit, 0, kUnlit, 4, 3, 2, 1}), "");
}

TEST_F(InfpanelTest, NegativeCounterLeavesItsOnesPlaceBlackAndRunsOn) {
    // Only a hand-edited settings file holds one; the panel must neither crash nor show junk.
    settings_.dispinf = true;
    settings_.allcount = -5;
    StartUp();
    EXPECT_EQ(
        Mismatch({kUnlit, 0, kUnlit, kUnlit, kUnlit, 0, kUnlit, kUnlit, kUnlit, kUnlit, kBlank}),
        "");
}

TEST_F(InfpanelTest, SlidesOnePixelPerUpdateAndTurnsAtTheEdges) {
    struct Case {
        int screenWidth;
        std::vector<int> leftsAfterEachUpdate;  // the first entry is after the start-up update
    };
    const Case cases[] = {
        // Room for 4 pixels: an update at an edge only turns the panel round.
        {236, {1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1, 2}},
        // Exactly the panel's width: it turns at once and never moves.
        {232, {0, 0, 0, 0}},
        // Narrower than the panel: it stays put at the left edge.
        {200, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        settings_.dispinf = true;
        StartUp(c.screenWidth);
        for (std::size_t i = 0; i < c.leftsAfterEachUpdate.size(); ++i) {
            if (i > 0) {
                panel_->UpdateInfoPanel();
            }
            EXPECT_EQ(LeftOnWindow(), c.leftsAfterEachUpdate[i])
                << "screen width " << c.screenWidth << ", update " << i + 1;
        }
    }
}

TEST_F(InfpanelTest, DispinfOffSetsTheDigitsButNeitherShowsNorMoves) {
    settings_.dispinf = false;
    settings_.fevercount = 3;
    StartUp(400);
    settings_.hamaricount = 42;
    panel_->UpdateInfoPanel();
    panel_->UpdateInfoPanel();

    EXPECT_EQ(LeftOnWindow(), -1);
    EXPECT_FALSE(panel_->isVisible());
    EXPECT_EQ(Mismatch({kUnlit, 3, kUnlit, kUnlit, 4, 2, kUnlit, kUnlit, kUnlit, kUnlit, 0}), "");

    // Shown later it stands where it was created.
    panel_->show();
    EXPECT_EQ(LeftOnWindow(), 0);
}

TEST_F(InfpanelTest, ProgramStripsLightTheReachedPlacesOnly) {
    settings_.dispinf = true;
    settings_.fevercount = 105;
    StartUp(1024, ArtDigitStrips());
    EXPECT_EQ(Mismatch({0, 5, kUnlit, kUnlit, kUnlit, 0, kUnlit, kUnlit, kUnlit, kUnlit, 0}), "");

    // Row 0 of a cell holds the top segment, which 0 and 5 both light.
    struct Ink {
        int place;
        QRgb colour;
    };
    const Ink inks[] = {
        {0, qRgb(255, 0, 0)},   {1, qRgb(255, 0, 0)},    {2, qRgb(0, 128, 0)},
        {4, qRgb(0, 128, 0)},   {5, qRgb(0, 255, 0)},    {6, qRgb(128, 128, 0)},
        {9, qRgb(128, 128, 0)}, {10, qRgb(255, 255, 0)},
    };
    const QImage shown = panel_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const Ink& ink : inks) {
        EXPECT_EQ(shown.pixel(kPlaceLefts[ink.place] + 7, 0), ink.colour) << kPlaceNames[ink.place];
    }
}

}  // namespace
}  // namespace kugidama
