// The one general error handler: every failure that reaches the viewer (a file that cannot be
// written, a sound that cannot be opened) is shown here, in a modal critical message box. No
// exception is let through Qt's event loop; handlers catch and call this.
#pragma once

#include <QString>

class QWidget;

namespace kugidama::platform {

void ShowErrorBox(const QString& text, QWidget* parent = nullptr);

}  // namespace kugidama::platform
