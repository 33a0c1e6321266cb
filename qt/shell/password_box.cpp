#include "qt/shell/password_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace kugidama {

namespace {

// A message box without a parent lands where the window system puts it; this one is wanted in the
// middle of the screen. Its size is only settled when it is shown, so it centres itself then.
class CentredMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

}  // namespace

void ShowPasswordBox(const QString& title) {
    CentredMessageBox box(QMessageBox::NoIcon, title, QString::fromUtf8(kPasswordNotSupported),
                          QMessageBox::Ok);
    box.exec();
}

}  // namespace kugidama
