/*
 * Reports failures in a box that blocks its caller or as a line on stderr, and can dismiss open
 * dialogs from outside.
 */
#include "qt/platform/error_box.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <cstdio>

namespace kugidama::platform {

void ShowErrorBox(const QString& text, QWidget* parent) {
    QMessageBox::critical(parent, QCoreApplication::applicationName(), text);
}

void WriteErrorLine(const QString& text) {
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) {
        name = QStringLiteral("kugidama");
    }
    // The length written below is that of the converted bytes, which can exceed the character
    // count.
    const QByteArray line = (name + QStringLiteral(": ") + text + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void CloseOpenBoxes() {
    // Widgets exist only under a QApplication; the cast also gives null when there is no
    // application object.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) {
            // Ends the dialog's own event loop, so a ShowErrorBox waiting in it can return.
            dialog->done(QDialog::Rejected);
        }
    }
}

}  // namespace kugidama::platform
