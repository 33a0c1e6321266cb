// Text between the core and Win32: the core keeps UTF-8, every Win32 call here takes UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "core/os/win32/wide_text.h"

namespace kugidama::win {

std::wstring WideFromUtf8(std::string_view text);
// The core's, which its file calls use too.
using platform::Utf8FromWide;

// Shift-JIS bytes (code page 932, as the history file holds them) as Windows shows them: a byte
// sequence that means no character becomes the code page's stand-in character, never an error.
std::wstring WideFromShiftJis(std::string_view bytes);

}  // namespace kugidama::win
