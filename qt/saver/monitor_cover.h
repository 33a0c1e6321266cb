// While the saver runs full screen, every monitor but the one with the display is covered by one
// of these: black, with the pointer hidden. The viewer's input on it counts as input on the saver
// window, so that the exit rules hold on every monitor.
#pragma once

#include <QWidget>

class QScreen;

namespace kugidama {

class TSSaver;

class MonitorCover : public QWidget {
    Q_OBJECT

  public:
    // Covers `screen` until closed; `saver` takes the input and must outlive the cover.
    MonitorCover(QScreen* screen, TSSaver& saver);

  protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    TSSaver& saver_;
    bool leftPressed_ = false;
};

}  // namespace kugidama
