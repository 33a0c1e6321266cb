// The one general error handler: every failure that reaches the viewer (a file that cannot be
// written, a sound that cannot be opened) is shown here, in a modal critical message box. No
// exception is let through Qt's event loop; handlers catch and call this.
#pragma once

#include <QString>

class QWidget;

namespace kugidama::platform {

void ShowErrorBox(const QString& text, QWidget* parent = nullptr);

// Where no viewer can answer a box (a screen-saver host holds the screen and the input, or the
// process is being ended), errors go to stderr as one line: "program: text".
void WriteErrorLine(const QString& text);

// Dismisses every box and dialog that is open, so that whatever waits behind one (a close, the
// end of the process) goes on. For a termination request, which must not wait for a viewer.
void CloseOpenBoxes();

}  // namespace kugidama::platform
