#include "core/storage/ini_text.h"

#include <algorithm>

#include "core/records/integer_text.h"

namespace kugidama {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The line without its line end.
std::string_view Content(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names are compared as Windows compares them for our ASCII names; bytes outside ASCII (other
// programs' Shift-JIS names) only ever compare equal to themselves.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

// The name of a section header line such as "[KUGIDAMA-CONFIG]".
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view text = Trim(Content(line));
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(text.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// A "key=value" line; comments (";") and section headers are not keys.
std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view text = Trim(Content(line));
    if (text.empty() || text.front() == ';' || text.front() == '[') {
        return std::nullopt;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = Trim(text.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return KeyLine{key, Trim(text.substr(equals + 1))};
}

// All 32 bits, as a hexadecimal number may use them.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    return IntegerFromText<std::uint32_t>(digits, {.base = 16});
}

std::int32_t WrapToInt32(std::uint32_t bits) {
    return static_cast<std::int32_t>(bits);  // two's complement, defined since C++20
}

}  // namespace

std::optional<std::int32_t> ParseProfileInteger(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto bits = ParseHex(text.substr(2));
        return bits ? std::optional(WrapToInt32(*bits)) : std::nullopt;
    }
    const bool hasSign = !text.empty() && (text.front() == '-' || text.front() == '+');
    if (text.substr(hasSign ? 1 : 0).starts_with('$')) {
        const auto bits = ParseHex(text.substr(hasSign ? 2 : 1));
        if (!bits) {
            return std::nullopt;
        }
        return WrapToInt32(text.front() == '-' ? 0u - *bits : *bits);
    }
    // Decimal fits a signed 32-bit integer, -2147483648 included.
    return IntegerFromText<std::int32_t>(text, {.sign = LeadingSign::kPlusOrMinus});
}

IniText::IniText(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        const std::size_t length = newline == std::string_view::npos ? bytes.size() : newline + 1;
        lines_.emplace_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
}

std::optional<std::size_t> IniText::FindSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = SectionName(lines_[i]);
        if (name && SameName(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(std::size_t header, std::string_view key) const {
    for (std::size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        const auto line = ParseKeyLine(lines_[i]);
        if (line && SameName(line->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
    const auto header = FindSection(section);
    if (!header) {
        return std::nullopt;
    }
    const auto index = FindKey(*header, key);
    if (!index) {
        return std::nullopt;
    }
    std::string_view value = ParseKeyLine(lines_[*index])->value;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, kIniValueReadLimit));
}

std::string IniText::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto value = Value(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

std::int32_t IniText::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
    const auto value = Value(section, key);
    if (!value) {
        return fallback;
    }
    return ParseProfileInteger(*value).value_or(fallback);
}

bool IniText::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniText::InsertLine(std::size_t index, std::string text) {
    // The line before may be a last line without a line end; it gets one, or the two would fuse.
    // A lone CR there is the start of that line end: only the LF is added, so the line's value
    // does not gain a CR.
    if (index > 0 && lines_[index - 1].back() != '\n') {
        lines_[index - 1] += lines_[index - 1].back() == '\r' ? "\n" : kLineEnd;
    }
    text += kLineEnd;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
}

void IniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    value = value.substr(0, std::min(value.find('\r'), value.find('\n')));
    std::string line;
    line.reserve(key.size() + 1 + value.size() + kLineEnd.size());
    line.append(key).append("=").append(value);

    const auto header = FindSection(section);
    if (!header) {
        InsertLine(lines_.size(), "[" + std::string(section) + "]");
        InsertLine(lines_.size(), std::move(line));
        return;
    }
    if (const auto index = FindKey(*header, key)) {
        lines_[*index] = std::move(line.append(kLineEnd));
        return;
    }
    // A new key goes after the section's last key, so blank lines and comments that lead into the
    // next section stay in front of it.
    std::size_t last = *header;
    for (std::size_t i = *header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
        if (ParseKeyLine(lines_[i])) {
            last = i;
        }
    }
    InsertLine(last + 1, std::move(line));
}

void IniText::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniText::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string IniText::Bytes() const {
    std::string bytes;
    std::size_t size = 0;
    for (const auto& line : lines_) {
        size += line.size();
    }
    bytes.reserve(size);
    for (const auto& line : lines_) {
        bytes += line;
    }
    return bytes;
}

}  // namespace kugidama
