#include "windows/platform/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace kugidama::win {

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::wstring WideFromShiftJis(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    constexpr UINT kShiftJis = 932;
    // A line is a few dozen bytes; one beyond what the call can take is shown as far as it can.
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX / 2));
    // Without MB_ERR_INVALID_CHARS, as the list box's own ANSI calls would decode the line.
    const int length = MultiByteToWideChar(kShiftJis, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kShiftJis, 0, bytes.data(), size, wide.data(), length);
    return wide;
}

}  // namespace kugidama::win
