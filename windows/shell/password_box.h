// The answer to the password-change request of the screen-saver control: the program has no
// password of its own to change.
#pragma once

namespace kugidama::win {

inline constexpr wchar_t kPasswordNotSupported[] = L"パスワードは未サポートです。";

// A modal box with the message and one OK button, no icon, centred on the screen, the program
// title as caption; returns when the viewer presses OK.
void ShowPasswordBox();

}  // namespace kugidama::win
