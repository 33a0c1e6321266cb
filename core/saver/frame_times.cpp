/*
 * Collects picture times in memory in call order and formats them only when the text is asked for.
 */
#include "core/saver/frame_times.h"

#include <chrono>

namespace kugidama {

namespace {

// 60 s at 50 ticks is 3000 entries, plus one for the start-up picture; longer runs reallocate.
constexpr std::size_t kReservedEntries = 60 * 50 + 1;

}  // namespace

FrameTimes::FrameTimes() {
    entries_.reserve(kReservedEntries);
}

void FrameTimes::Record(Kind kind) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Record(kind, std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void FrameTimes::Record(Kind kind, std::int64_t microseconds) {
    entries_.push_back({kind, microseconds});
}

std::string FrameTimes::Text() const {
    std::string text;
    // The longest line takes 24 bytes: 7 for "screen ", 16 digits for a present-day time, 1
    // newline.
    text.reserve(entries_.size() * 24);
    for (const Entry& entry : entries_) {
        text += entry.kind == Kind::kFirst    ? "first "
                : entry.kind == Kind::kScreen ? "screen "
                                              : "tick ";
        text += std::to_string(entry.microseconds);
        text += '\n';
    }
    return text;
}

}  // namespace kugidama
