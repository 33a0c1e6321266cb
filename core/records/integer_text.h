// Whole numbers read from text: the INI values, the window id and seed handed to the saver, the
// command-line numbers of kugidama-sim. One reader on std::from_chars, so every caller gets the
// same overflow and trailing-text handling; what differs between callers (a sign, a base, a length
// cap) is a rule the caller states. Standard library only.
#pragma once

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace kugidama {

enum class LeadingSign : std::uint8_t {
    kNone,        // digits only
    kMinus,       // an optional '-' (a signed type only: an unsigned one has no use for it)
    kPlusOrMinus  // an optional '+' or '-' ('-' again for a signed type only)
};

struct IntegerTextRules {
    int base = 10;  // 2..36; no "0x" or other prefix is read, callers strip their own
    LeadingSign sign = LeadingSign::kNone;
    // At most this many digits, leading zeros counted, the sign not; 0 for no cap.
    std::size_t maxDigits = 0;
};

// The number the whole of `text` spells under `rules`; nothing for an empty text, blanks anywhere,
// a second sign, any character after the digits, or a value that does not fit in Number.
template <std::integral Number>
std::optional<Number> IntegerFromText(std::string_view text, IntegerTextRules rules = {}) noexcept {
    const char sign = text.empty() ? '\0' : text.front();
    const bool signAllowed = (sign == '-' && rules.sign != LeadingSign::kNone) ||
                             (sign == '+' && rules.sign == LeadingSign::kPlusOrMinus);
    std::string_view digits = text;
    if (signAllowed) {
        digits.remove_prefix(1);
    }
    // from_chars would take a '-' of its own in front of the digits; only the sign read above may
    // stand, and only once.
    if (digits.empty() || digits.front() == '-' || digits.front() == '+' ||
        (rules.maxDigits != 0 && digits.size() > rules.maxDigits)) {
        return std::nullopt;
    }
    // from_chars knows no '+', but reads the '-' itself, which keeps the most negative value in
    // range.
    const std::string_view number = sign == '-' && signAllowed ? text : digits;
    Number value{};
    const char* const end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value, rules.base);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace kugidama
