#include "qt/display/info_panel.h"

#include <QPainter>

#include "art/art_pictures.h"
#include "art/digit_strip_drawing.h"

namespace kugidama {

namespace {

QImage ForPainting(const QImage& strip) {
    return strip.isNull() ? strip : strip.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

DigitStrips ArtDigitStrips() {
    return {DigitStripPicture(DigitColour::Red), DigitStripPicture(DigitColour::Green),
            DigitStripPicture(DigitColour::Yellow)};
}

Infpanel::Infpanel(int screenWidth, QWidget* parent)
    : Infpanel(screenWidth, ArtDigitStrips(), parent) {}

Infpanel::Infpanel(int screenWidth, DigitStrips strips, QWidget* parent)
    : QWidget(parent),
      digits_(screenWidth),
      strips_{ForPainting(strips.fever), ForPainting(strips.hamari), ForPainting(strips.all)} {
    // Every pixel is painted in paintEvent; the palette only matters before the first paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setFixedSize(kPanelWidth, kPanelHeight);
    move(digits_.Left(), 0);
    // Hidden until the start-up shows it, also when the parent is shown after this.
    hide();
}

void Infpanel::Show(const InfoPanelDigits& digits) {
    if (digits.Places() != digits_.Places()) {
        update();
    }
    digits_ = digits;
    if (x() != digits_.Left()) {
        move(digits_.Left(), y());
    }
}

const QImage& Infpanel::PictureOf(InfoStrip strip) const {
    switch (strip) {
        case InfoStrip::kFever:
            return strips_.fever;
        case InfoStrip::kHamari:
            return strips_.hamari;
        case InfoStrip::kAll:
            break;
    }
    return strips_.all;
}

void Infpanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    for (const InfoDigitPlace& place : digits_.Places()) {
        const QImage& picture = PictureOf(place.strip);
        if (!place.hasPicture || picture.isNull()) {
            continue;
        }
        // Only the 15 x 21 cell at the place is shown; the rest of the strip lies outside.
        painter.setClipRect(QRect(place.left, 0, kDigitCellWidth, kPanelHeight));
        painter.drawImage(QPoint(place.left, place.top), picture);
    }
}

}  // namespace kugidama
