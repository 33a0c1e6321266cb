// An environment variable's value as the Win32 calls give it.
#pragma once

#include <string>

namespace kugidama::platform {

// The value of `name`; empty when it is not set (an empty value counts as not set).
std::wstring EnvironmentVariable(const wchar_t* name);

}  // namespace kugidama::platform
