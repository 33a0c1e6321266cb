// UTF-16 text of the Win32 calls to the UTF-8 text the rest of the program speaks.
#pragma once

#include <string>
#include <string_view>

namespace kugidama::platform {

std::string Utf8FromWide(std::wstring_view text);

}  // namespace kugidama::platform
