// The keys that turn a notebook's pages from anywhere in its dialog, as in every property sheet:
// Ctrl+Tab and Ctrl+PageDown to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the one before,
// round from the last to the first and back. Without this, the dialog manager takes Ctrl+Tab for
// Tab and moves the keyboard to the next control instead.
#pragma once

#include <windows.h>

namespace kugidama::win {

// For the message loop, before the dialog manager sees `message`: when it is one of those keys
// for `dialog` or one of its controls, turns the pages of `tab` (the dialog hears of it as of a
// click on a tab) and returns true; a control that asks for every key keeps it.
bool TurnPageOnKey(const MSG& message, HWND dialog, HWND tab);

}  // namespace kugidama::win
