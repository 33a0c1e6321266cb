#include "qt/display/info_panel.h"

#include <QPainter>

#include "art/art_pictures.h"
#include "art/digit_strip_drawing.h"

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

constexpr int kUnlitZeroTop = -kDigitCellHeight * kUnlitZeroCell;  // -210

QImage ForPainting(const QImage& strip) {
    return strip.isNull() ? strip : strip.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

DigitStrips ArtDigitStrips() {
    return {DigitStripPicture(DigitColour::Red), DigitStripPicture(DigitColour::Green),
            DigitStripPicture(DigitColour::Yellow)};
}

Infpanel::Infpanel(const Settings& settings, int screenWidth, QWidget* parent)
    : Infpanel(settings, screenWidth, ArtDigitStrips(), parent) {}

Infpanel::Infpanel(const Settings& settings, int screenWidth, DigitStrips strips, QWidget* parent)
    : QWidget(parent),
      settings_(settings),
      screenWidth_(screenWidth),
      places_{{
          {0, kUnlitZeroTop, {}},                // fever_10
          {18, 0, ForPainting(strips.fever)},    // fever_1
          {54, kUnlitZeroTop, {}},               // hamari_1000
          {72, kUnlitZeroTop, {}},               // hamari_100
          {90, kUnlitZeroTop, {}},               // hamari_10
          {108, 0, ForPainting(strips.hamari)},  // hamari_1
          {144, kUnlitZeroTop, {}},              // all_10000
          {162, kUnlitZeroTop, {}},              // all_1000
          {180, kUnlitZeroTop, {}},              // all_100
          {198, kUnlitZeroTop, {}},              // all_10
          {216, 0, ForPainting(strips.all)},     // all_1
      }} {
    // Every pixel is painted in paintEvent; the palette only matters before the first paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setFixedSize(kPanelWidth, kPanelHeight);
    move(0, 0);
    // Hidden until the start-up shows it, also when the parent is shown after this.
    hide();
}

void Infpanel::ShareOnesPictures() {
    places_[kFever10].picture = places_[kFever1].picture;
    for (int place : {kHamari1000, kHamari100, kHamari10}) {
        places_[place].picture = places_[kHamari1].picture;
    }
    for (int place : {kAll10000, kAll1000, kAll100, kAll10}) {
        places_[place].picture = places_[kAll1].picture;
    }
    update();
}

void Infpanel::UpdateInfoPanel() {
    ShowFeverDigits();
    ShowHamariDigits();
    ShowAllDigits();
    if (!settings_.dispinf) {
        return;
    }
    if (panelDrift_ == +1) {
        if (x() + kPanelWidth < screenWidth_) {
            move(x() + 1, y());
        } else {
            panelDrift_ = -1;
        }
    } else {
        if (x() <= 0) {
            panelDrift_ = +1;
        } else {
            move(x() - 1, y());
        }
    }
}

void Infpanel::ShowFeverDigits() {
    ShowCounterDigits(settings_.fevercount, kFever1, 2);
}

void Infpanel::ShowHamariDigits() {
    ShowCounterDigits(settings_.hamaricount, kHamari1, 4);
}

void Infpanel::ShowAllDigits() {
    ShowCounterDigits(settings_.allcount, kAll1, 5);
}

void Infpanel::ResetHigherHamariDigits() {
    for (int place : {kHamari10, kHamari100, kHamari1000}) {
        if (places_[place].top != kUnlitZeroTop) {
            places_[place].top = kUnlitZeroTop;
            update();
        }
    }
}

void Infpanel::ShowCounterDigits(std::int32_t counter, int onesPlace, int placeCount) {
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
        ShowDigit(onesPlace - k, (counter / placeValue) % 10);
    }
}

void Infpanel::ShowDigit(int place, int digit) {
    // A negative counter (only a hand-edited settings file holds one) gives a negative digit,
    // which moves the picture down past the panel and leaves the place black.
    const int top = -kDigitCellHeight * digit;
    if (places_[place].top != top) {
        places_[place].top = top;
        update();
    }
}

void Infpanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    for (const DigitPlace& place : places_) {
        if (place.picture.isNull()) {
            continue;
        }
        // Only the 15 x 21 cell at the place is shown; the rest of the strip lies outside.
        painter.setClipRect(QRect(place.left, 0, kDigitCellWidth, kPanelHeight));
        painter.drawImage(QPoint(place.left, place.top), place.picture);
    }
}

}  // namespace kugidama
