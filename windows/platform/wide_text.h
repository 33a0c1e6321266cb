// Text between the core and Win32: the core keeps UTF-8, every Win32 call here takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace kugidama::win {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace kugidama::win
