// One line of the day's big-hit list, built as Shift-JIS (code page 932) bytes: the list box is
// the only place that decodes them, so the history file always gets back exactly what it gave.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/calendar.h"
#include "core/records/hit_history_record.h"
#include "core/records/settings_record.h"

namespace kugidama {

// The four pieces of a line, each as Shift-JIS bytes. Joined they make 30 columns in a font where a
// full-width character takes two, so they stand under the list panel's column heads.

// Three full-width copies of the symbol's name, a full-width blank and an ASCII blank.
std::string HitSymbolPiece(int theme, int symbol);
// The spin count right-aligned in five characters; a longer number is written whole.
std::string HitCountPiece(int count);
// The mode the hit was drawn in: time-short (type D only), probability-change, or blanks.
std::string HitModePiece(int speck, bool kakuhenMode);
// H:mm:ss on the 24-hour clock; a one-digit hour gets a blank in front to keep the width.
std::string HitTimePiece(const TimeOfDay& time);

// The whole line of a big hit on `leftSymbol`. The count is the day's spins since the last big hit
// when the list is kept across runs, else this run's.
std::string BuildHitLine(const Settings& settings, int sessionSpins, bool kakuhenMode,
                         int leftSymbol, const TimeOfDay& time);

// What a line tells of its big hit, read back from the bytes BuildHitLine made.
struct HitLineFacts {
    std::int32_t spinsBefore = 0;  // the count piece: spins since the hit before
    bool inMode = false;           // drawn in the probability-change (time-short) mode
    TimeOfDay time;
};
// Nothing for a line the program did not build (a file edited by hand, another program's).
std::optional<HitLineFacts> ReadHitLine(std::string_view line);

// Adds the line as the newest; false, and nothing kept, once the list holds its 1000 lines.
bool AddHitLine(HitHistory& history, std::string line);

}  // namespace kugidama
