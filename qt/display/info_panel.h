// The information panel: a black strip of 232 x 21 pixels near the top of the saver window that
// shows the day's big hits (red, two places), the spins since the last big hit (green, four) and
// the day's spins (yellow, five) as seven-segment digits, and slides one pixel sideways on every
// update, bouncing between the screen's edges.
//
// The places' digits and the slide are the core's (InfoPanelDigits): the saver's run keeps them and
// hands them over with Show; the panel paints them from the digit strips and stands where they
// say.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "core/display/info_panel_digits.h"

namespace kugidama {

// The pictures the digits are cut from: a 15 x 231 strip per counter, cell d (rows 21d..21d + 20)
// the lit digit d, cell 10 an unlit zero.
struct DigitStrips {
    QImage fever;   // red
    QImage hamari;  // green
    QImage all;     // yellow
};

// The program's own red, green and yellow strips.
DigitStrips ArtDigitStrips();

class Infpanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kPanelWidth = InfoPanelDigits::kWidth;
    static constexpr int kPanelHeight = InfoPanelDigits::kHeight;

    // `screenWidth` is the width the panel slides over; until the first Show it stands where a new
    // run's digits stand, showing their pictures.
    explicit Infpanel(int screenWidth, QWidget* parent = nullptr);
    Infpanel(int screenWidth, DigitStrips strips, QWidget* parent = nullptr);

    // Shows `digits`: the places' digits, and the panel at their place.
    void Show(const InfoPanelDigits& digits);

    QSize sizeHint() const override { return {kPanelWidth, kPanelHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const QImage& PictureOf(InfoStrip strip) const;

    InfoPanelDigits digits_;
    DigitStrips strips_;
};

}  // namespace kugidama
