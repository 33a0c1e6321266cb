// The information panel: a black strip of 232 x 21 pixels near the top of the saver window that
// shows the day's big hits (red, two places), the spins since the last big hit (green, four) and
// the day's spins (yellow, five) as seven-segment digits, and slides one pixel sideways on every
// update, bouncing between the screen's edges.
//
// The places' digits and the slide are the core's (InfoPanelDigits): the saver's run keeps them and
// hands them over with Show; the panel paints them from the digit strips and stands where they
// say. It can also keep its own, for a panel used on its own (UpdateInfoPanel and the others).
#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "core/display/info_panel_digits.h"
#include "core/records/settings_record.h"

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

    // `settings` supplies the counters and dispinf and must outlive the panel. `screenWidth` is the
    // width the panel slides over.
    Infpanel(const Settings& settings, int screenWidth, QWidget* parent = nullptr);
    Infpanel(const Settings& settings, int screenWidth, DigitStrips strips,
             QWidget* parent = nullptr);

    // Start-up, before the panel is first shown: only the three ones places come with a picture;
    // this gives every higher place the picture of its counter's ones place. Until then the higher
    // places show black.
    void ShareOnesPictures();

    // Shows the three counters and, when dispinf is on, slides the panel one pixel (or turns it
    // round at an edge, without moving, on that update).
    void UpdateInfoPanel();

    // Each sets the places of one counter. A place shows its digit only once the counter reaches
    // it (10 for tens, 100 for hundreds, ...); below that it keeps what it showed, so leading
    // places stay unlit zeros until first reached. Places above the highest are not shown.
    void ShowFeverDigits();
    void ShowHamariDigits();
    void ShowAllDigits();

    // At the end of a big hit's flash: the three higher places of the spins-since-hit counter go
    // back to their unlit zero, since the count starts again from 0 and would otherwise keep them.
    void ResetHigherHamariDigits();

    // Shows `digits`: the places' digits, and the panel at their place.
    void Show(const InfoPanelDigits& digits);

    QSize sizeHint() const override { return {kPanelWidth, kPanelHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const QImage& PictureOf(InfoStrip strip) const;

    const Settings& settings_;
    InfoPanelDigits digits_;
    DigitStrips strips_;
};

}  // namespace kugidama
