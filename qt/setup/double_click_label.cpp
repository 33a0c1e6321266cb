/*
 * Emits doubleClicked for the left button and passes each double click on to QLabel.
 */
#include "qt/setup/double_click_label.h"

#include <QMouseEvent>

namespace kugidama {

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    QLabel::mouseDoubleClickEvent(event);
}

}  // namespace kugidama
