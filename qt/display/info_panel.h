// The information panel: a black strip of 232 x 21 pixels near the top of the saver window that
// shows the day's big hits (red, two places), the spins since the last big hit (green, four) and
// the day's spins (yellow, five) as seven-segment digits, and slides one pixel sideways on every
// update, bouncing between the screen's edges.
//
// The saver window owns it: it creates it as a child at (0, 0), hidden, calls ShareOnesPictures
// once at start-up, UpdateInfoPanel whenever the counters changed, and shows it when the dispinf
// setting is on. The panel draws itself; nothing else has to be placed.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>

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
    static constexpr int kPanelWidth = 232;
    static constexpr int kPanelHeight = 21;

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

    QSize sizeHint() const override { return {kPanelWidth, kPanelHeight}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // One digit place: a 15-wide window at `left` onto `picture`, shifted up by -`top` rows.
    struct DigitPlace {
        int left;
        int top;
        QImage picture;
    };

    void ShowCounterDigits(std::int32_t counter, int onesPlace, int placeCount);
    void ShowDigit(int place, int digit);

    const Settings& settings_;
    const int screenWidth_;
    int panelDrift_ = +1;  // +1 moving right, -1 moving left; kept for the whole run
    std::array<DigitPlace, 11> places_;
};

}  // namespace kugidama
