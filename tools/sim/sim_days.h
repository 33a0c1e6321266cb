// kugidama-sim --days-file: a month (or any number of days) of a hall's machine played on the
// engine and kept as the saver keeps its days, for the data counter's tests and pictures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/records/calendar.h"
#include "core/storage/days_file.h"

namespace kugidama {

inline constexpr std::string_view kDaysUsage =
    "usage: kugidama-sim --days-file FILE [--speck N] [--days D] [--last YYYY-MM-DD] [--seed S]";

struct DaysOptions {
    std::string path;
    std::uint8_t speck = 4;  // type D
    int days = 30;
    std::optional<CalendarDate> last;  // none: today
    std::uint32_t seed = 1;
};

// True when the arguments ask for a days file.
bool WantsDaysFile(std::span<const std::string_view> args);

// The arguments after the program name. Nothing when any is unknown, lacks its value or is out
// of range (--speck 1..5 or 9, --days 1..366, --last a day of the calendar); `problem` says which.
std::optional<DaysOptions> ParseDaysOptions(std::span<const std::string_view> args,
                                            std::string* problem = nullptr);

// The hours a simulated hall plays: it opens at 10:00 and closes at 23:00; the last day is looked
// at in the afternoon, at 16:00, with the day still going.
inline constexpr TimeOfDay kHallOpens{10, 0, 0};
inline constexpr TimeOfDay kHallCloses{23, 0, 0};
inline constexpr TimeOfDay kLastDayLookedAt{16, 0, 0};

// The days from `first` to `last`, each played on the engine from the hall's opening with the
// day's counters and mode started afresh, as the saver starts a new day, and saved once at its
// end through the saver's own merge of a day's row. The same seed gives the same rows.
DayRows PlayDays(std::uint8_t speck, const CalendarDate& first, const CalendarDate& last,
                 std::uint32_t seed);

// Plays the days and writes them to a new file; an existing file is left alone and refused, so a
// viewer's own days are never written over. Returns the exit status: 0, or 1 with the reason on
// standard error.
int RunSimDays(const DaysOptions& options, const CalendarDate& today);

}  // namespace kugidama
