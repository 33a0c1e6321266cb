// The answer to the screen-saver control's request to change a password: this saver has none.
#pragma once

#include <QString>

namespace kugidama {

inline constexpr char kPasswordNotSupported[] = "パスワードは未サポートです。";

// A modal box with the message, one OK button and no icon, centred on the screen, captioned with
// the program title. Returns when the viewer presses OK.
void ShowPasswordBox(const QString& title);

}  // namespace kugidama
