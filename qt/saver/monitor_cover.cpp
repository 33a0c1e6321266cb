#include "qt/saver/monitor_cover.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "qt/platform/server_filled_window.h"
#include "qt/saver/saver_window.h"

namespace kugidama {

MonitorCover::MonitorCover(QScreen* screen, int monitor, TSSaver& saver)
    : QWidget(nullptr), saver_(saver), monitor_(monitor) {
    setWindowTitle(QStringLiteral("SSaver"));
    // The saver window keeps the activation and the keyboard focus (its list panel needs them);
    // the cover only takes what reaches it, e.g. keys while the pointer rests over it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::BlankCursor);
    setScreen(screen);
    setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
}

void MonitorCover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // On X11 the server fills the cover black by itself; nothing is ever painted on it.
    platform::FillExposedBlackByServer(*this, [] { return true; });
}

void MonitorCover::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
}

bool MonitorCover::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            saver_.FormKeyDown();
            return true;
        case QEvent::MouseMove: {
            const QPoint local = static_cast<QMouseEvent*>(event)->position().toPoint();
            saver_.OtherMonitorMouseMove(monitor_, local.x(), local.y());
            return true;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                saver_.LeftButtonDown();
            }
            return true;
        case QEvent::MouseButtonRelease:
            // The release comes to the cover that took the press.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                saver_.LeftButtonUp(true);
            }
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                saver_.FormDblClick();
            }
            return true;
        default:
            return QWidget::event(event);
    }
}

}  // namespace kugidama
