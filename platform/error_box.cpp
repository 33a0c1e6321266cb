/*
 * Blocks the caller until the box, titled with the application's name, is dismissed.
 */
#include "platform/error_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace kugidama::platform {

void ShowErrorBox(const QString& text, QWidget* parent) {
    QMessageBox::critical(parent, QCoreApplication::applicationName(), text);
}

}  // namespace kugidama::platform
