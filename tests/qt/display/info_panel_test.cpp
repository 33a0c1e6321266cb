#include "qt/display/info_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <array>
#include <memory>
#include <string>

#include "art/art_pictures.h"
#include "core/records/settings_record.h"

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

    // Builds the window and the panel the way the saver's start-up does, with the counters already
    // set in settings_; the digits are the core's, as the run keeps them.
    void StartUp(int screenWidth, DigitStrips strips) {
        window_ = std::make_unique<QWidget>();
        window_->resize(std::max(screenWidth, Infpanel::kPanelWidth) + 10, 40);
        QPalette palette = window_->palette();
        palette.setColor(QPalette::Window, QColor(kParentColour));
        window_->setPalette(palette);
        window_->setAutoFillBackground(true);
        strips_ = strips;
        panel_ = new Infpanel(screenWidth, strips, window_.get());
        window_->show();
        digits_ = InfoPanelDigits(screenWidth);
        digits_.ShareOnesPictures();
        Update();
        panel_->show();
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

    // One update of the run: the counters of settings_, shown.
    void Update() {
        digits_.UpdateInfoPanel(settings_);
        panel_->Show(digits_);
    }

    Settings settings_;
    InfoPanelDigits digits_{1024};
    DigitStrips strips_;
    std::unique_ptr<QWidget> window_;
    Infpanel* panel_ = nullptr;  // owned by window_
};

// Which cell each place shows is the core's (tests/core/display); here each place paints the cell
// its digits name from its own counter's strip, black where a place has no picture.
TEST_F(InfpanelTest, PaintsEachPlacesCellFromItsCountersStrip) {
    settings_.dispinf = true;
    StartUp();
    EXPECT_EQ(Mismatch(kNewDay), "");
    settings_.fevercount = 105;
    settings_.hamaricount = 1234;
    settings_.allcount = 10000;
    Update();
    EXPECT_EQ(Mismatch({0, 5, 1, 2, 3, 4, 1, 0, 0, 0, 0}), "");
    settings_.allcount = -5;  // a hand-edited file's: the ones place has no picture
    Update();
    EXPECT_EQ(Mismatch({0, 5, 1, 2, 3, 4, 1, 0, 0, 0, kBlank}), "");

    // Before the start-up shares the ones places' pictures the higher places are black.
    window_ = std::make_unique<QWidget>();
    panel_ = new Infpanel(1024, strips_, window_.get());
    EXPECT_EQ(Mismatch({kBlank, 0, kBlank, kBlank, kBlank, 0, kBlank, kBlank, kBlank, kBlank, 0}),
              "");
}

// The panel stands where the digits say as they slide.
TEST_F(InfpanelTest, StandsWhereTheDigitsSay) {
    settings_.dispinf = true;
    StartUp(236);
    for (int update = 0; update < 6; ++update) {
        EXPECT_EQ(LeftOnWindow(), digits_.Left()) << "update " << update;
        Update();
    }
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
