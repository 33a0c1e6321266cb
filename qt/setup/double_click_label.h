// A picture that reports a double click on it, for the icon on the dialog's version page.
#pragma once

#include <QLabel>

namespace kugidama {

class DoubleClickLabel : public QLabel {
    Q_OBJECT

  public:
    using QLabel::QLabel;

  signals:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace kugidama
