#include "core/storage/hit_line.h"

#include <cstdio>

#include "core/engine/machine_types.h"
#include "core/engine/reel_motion.h"
#include "core/records/reel_themes.h"

namespace kugidama {

namespace {

// Shift-JIS codes of the characters a line is made of.
constexpr char kFullWidthBlank[] = "\x81\x40";
constexpr char kTimeShortWord[] = "\x8E\x9E\x92\x5A\x92\x86";  // 時短中
constexpr char kKakuhenWord[] = "\x8A\x6D\x95\xCF\x92\x86";    // 確変中

std::string TwoBytes(unsigned code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The Shift-JIS code of a symbol's name, or 0 when the theme or symbol has none.
unsigned SymbolNameCode(int theme, int symbol) {
    const ReelTheme* row = FindReelTheme(theme);
    if (row == nullptr || symbol < 0 || symbol >= kSymbolsPerReel) {
        return 0;
    }
    return row->symbolNames[static_cast<std::size_t>(symbol)];
}

}  // namespace

std::string HitSymbolPiece(int theme, int symbol) {
    const unsigned code = SymbolNameCode(theme, symbol);
    // A theme or symbol without a name keeps the piece's width with blanks.
    const std::string name = code != 0 ? TwoBytes(code) : std::string(kFullWidthBlank);
    return name + name + name + kFullWidthBlank + " ";
}

std::string HitCountPiece(int count) {
    std::string digits = std::to_string(count);
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), ' ');
    }
    return digits;
}

std::string HitModePiece(int speck, bool kakuhenMode) {
    if (kakuhenMode && MachineTypeFor(speck).timeShortSpins > 0) {
        return std::string(" ") + kTimeShortWord + " ";
    }
    if (kakuhenMode) {
        return std::string(" ") + kKakuhenWord + " ";
    }
    return std::string(" ") + kFullWidthBlank + kFullWidthBlank + kFullWidthBlank + " ";
}

std::string HitTimePiece(const TimeOfDay& time) {
    // H:mm:ss, with a blank in front of a one-digit hour.
    char text[40];
    std::snprintf(text, sizeof text, "%2d:%02d:%02d", time.hour, time.minute, time.second);
    return text;
}

std::string BuildHitLine(const Settings& settings, int sessionSpins, bool kakuhenMode,
                         int leftSymbol, const TimeOfDay& time) {
    const int count = settings.keep ? settings.hamaricount : sessionSpins;
    return HitSymbolPiece(settings.digital, leftSymbol) + HitCountPiece(count) +
           HitModePiece(settings.speck, kakuhenMode) + HitTimePiece(time);
}

std::optional<HitLineFacts> ReadHitLine(std::string_view line) {
    // The symbol piece (9 bytes), the count (5 characters or more), the mode (8 bytes), the time
    // (8 characters): the count's width is the one that varies, so the line is read from both ends.
    constexpr std::size_t kSymbolBytes = 9;
    constexpr std::size_t kModeBytes = 8;
    constexpr std::size_t kTimeBytes = 8;
    if (line.size() < kSymbolBytes + 5 + kModeBytes + kTimeBytes) {
        return std::nullopt;
    }
    HitLineFacts facts;
    const std::string_view time = line.substr(line.size() - kTimeBytes);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (time[2] != ':' || time[5] != ':' || !digit(time[1]) || !digit(time[3]) || !digit(time[4]) ||
        !digit(time[6]) || !digit(time[7]) || !(time[0] == ' ' || digit(time[0]))) {
        return std::nullopt;
    }
    facts.time.hour = (time[0] == ' ' ? 0 : (time[0] - '0') * 10) + (time[1] - '0');
    facts.time.minute = (time[3] - '0') * 10 + (time[4] - '0');
    facts.time.second = (time[6] - '0') * 10 + (time[7] - '0');
    if (facts.time.hour > 23 || facts.time.minute > 59 || facts.time.second > 59) {
        return std::nullopt;
    }
    const std::string_view mode = line.substr(line.size() - kTimeBytes - kModeBytes, kModeBytes);
    if (mode == HitModePiece(1, true) || mode == HitModePiece(4, true)) {
        facts.inMode = true;
    } else if (mode != HitModePiece(1, false)) {
        return std::nullopt;
    }
    std::string_view count =
        line.substr(kSymbolBytes, line.size() - kSymbolBytes - kModeBytes - kTimeBytes);
    while (!count.empty() && count.front() == ' ') {
        count.remove_prefix(1);
    }
    // The count of a day longer than any machine plays is not read as one.
    if (count.empty() || count.size() > 9) {
        return std::nullopt;
    }
    for (const char c : count) {
        if (!digit(c)) {
            return std::nullopt;
        }
        facts.spinsBefore = facts.spinsBefore * 10 + (c - '0');
    }
    return facts;
}

bool AddHitLine(HitHistory& history, std::string line) {
    if (history.count >= HitHistory::kCapacity) {
        return false;
    }
    history.lines[static_cast<std::size_t>(history.count)] = std::move(line);
    ++history.count;
    return true;
}

}  // namespace kugidama
