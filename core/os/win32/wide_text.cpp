/*
 * Turns UTF-16 into UTF-8 by calling WideCharToMultiByte twice, first to measure, then to fill a
 * string of that size.
 */
#include "core/os/win32/wide_text.h"

#include <windows.h>

namespace kugidama::platform {

std::string Utf8FromWide(std::wstring_view text) {
    // The call rejects a zero length as an error.
    if (text.empty()) {
        return {};
    }
    // The explicit length means the view needs no terminator and the size counts none.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    // A failed measurement gives 0, so the caller gets an empty string.
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            size, nullptr, nullptr);
    }
    return utf8;
}

}  // namespace kugidama::platform
