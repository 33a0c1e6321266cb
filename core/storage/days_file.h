// The days played, kept past their midnight: KUGIDAMA_DAYS.CSV in the data folder, one row per
// day, oldest first, so that the data counter can show yesterday and the days before. UTF-8 text
// a spreadsheet opens as it is: a header row, then comma-separated rows, CR LF line ends.
//
//   date,type,big_hits,spins,spins_since_last_hit,mode_hits,longest_chain,longest_without_hit,
//   first_hit,last_hit
//   2027-01-02,D,12,2741,128,5,4,611,09:14:05,23:40:59
//
// The times are empty for a day without a big hit. The file is written only under the settings
// file's lock, together with the day's counters (core/storage/days_merge.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/calendar.h"
#include "core/storage/data_files.h"

namespace kugidama {

inline constexpr char kDaysHeader[] =
    "date,type,big_hits,spins,spins_since_last_hit,mode_hits,longest_chain,longest_without_hit,"
    "first_hit,last_hit";
// A year and a day of rows: a leap year played through and the morning after. The oldest rows
// give way to new days beyond it.
inline constexpr std::size_t kDaysFileRows = 366;
// Far above 366 rows of some 70 bytes; anything larger is not a file of ours.
inline constexpr std::int64_t kDaysFileSizeLimit = 256 * 1024;

struct DayRow {
    CalendarDate date;
    char type = 'E';  // the machine type's letter (see core/engine/machine_types.h)
    std::int32_t bigHits = 0;
    std::int32_t spins = 0;
    std::int32_t spinsSinceLastHit = 0;  // at the day's end, or at its latest save
    std::int32_t modeHits = 0;      // big hits drawn in the probability-change (time-short) mode
    std::int32_t longestChain = 0;  // big hits in the day's longest chain
    std::int32_t longestWithoutHit = 0;  // spins of the day's longest stretch without a big hit
    std::optional<TimeOfDay> firstHit;
    std::optional<TimeOfDay> lastHit;

    friend bool operator==(const DayRow&, const DayRow&) = default;
};

// The rows, oldest first, no two of one day.
using DayRows = std::vector<DayRow>;

// What reading a file's text found: the rows, or the first line that is not as the program writes
// it and why (UTF-8, for the viewer).
struct DaysParse {
    bool ok = false;
    DayRows rows;
    int badLine = 0;  // 1 for the header
    std::string reason;
};

// Reads the text of a days file. Accepts LF and CR LF line ends and a UTF-8 byte order mark (a
// spreadsheet may add one), and nothing else: a header other than kDaysHeader, a row that is not
// ten fields, a date that names no day, rows out of order or of one day twice, a type letter no
// machine has, a count that is negative or beyond 32 bits, a time that is no time of day, or more
// than kDaysFileRows rows make the whole file foreign.
DaysParse ParseDaysText(std::string_view text);

// The file's text for `rows` (at most kDaysFileRows of them, oldest first).
std::string DaysText(const DayRows& rows);

// "2027-01-02".
std::string IsoDateText(const CalendarDate& date);
// The day "YYYY-MM-DD" names; nothing for any other text.
std::optional<CalendarDate> IsoDateOf(std::string_view text);

// The file's path in the data folder.
std::filesystem::path DaysPath();

// What a reader of the file on disk found.
struct DaysRead {
    enum class Outcome {
        kMissing,  // no file yet: no day has been kept
        kRead,     // `rows` holds the file
        kForeign,  // the file is there but is no days file of ours: `message` says where and why
        kRefused,  // something is there that cannot be read: `message` says why
    };
    Outcome outcome = Outcome::kMissing;
    DayRows rows;
    std::string message;  // UTF-8, for the viewer
};

// Reads the file, bounded by kDaysFileSizeLimit; never changes it (the data counter reads it while
// savers write).
DaysRead ReadDaysFile(const std::filesystem::path& path);

}  // namespace kugidama
