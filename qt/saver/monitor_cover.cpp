#include "qt/saver/monitor_cover.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "qt/platform/server_filled_window.h"
#include "qt/saver/saver_window.h"

namespace kugidama {

MonitorCover::MonitorCover(QScreen* screen, TSSaver& saver) : QWidget(nullptr), saver_(saver) {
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
            // In the saver window's coordinates: off its area, so never inside its panel. A monitor
            // that is a screen of its own has coordinates that overlap the saver's; those are
            // mirrored to the negative side, where they stay apart from each other.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QPoint pos = saver_.mapFromGlobal(mouse->globalPosition().toPoint());
            if (saver_.rect().contains(pos)) {
                const QPoint local = mouse->position().toPoint();
                pos = QPoint(-1 - local.x(), -1 - local.y());
            }
            saver_.FormMouseMove(pos.x(), pos.y());
            return true;
        }
        case QEvent::MouseButtonPress:
            leftPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && leftPressed_) {
                leftPressed_ = false;
                saver_.FormClick();
            }
            return true;
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                leftPressed_ = false;
                saver_.FormDblClick();
            }
            return true;
        default:
            return QWidget::event(event);
    }
}

}  // namespace kugidama
