// While the saver runs full screen, every monitor but the one with the display is covered by one
// of these: black, with the pointer hidden. The viewer's input on it goes to the run as input on
// that monitor, so that the exit rules hold on every monitor.
#pragma once

#include <QWidget>

class QScreen;

namespace kugidama {

class TSSaver;

class MonitorCover : public QWidget {
    Q_OBJECT

  public:
    // Covers `screen`, the saver's other monitor number `monitor` (1, 2, ...), until closed;
    // `saver` takes the input and must outlive the cover.
    MonitorCover(QScreen* screen, int monitor, TSSaver& saver);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    TSSaver& saver_;
    int monitor_;
};

}  // namespace kugidama
