/*
 * Turns the days file's CSV text into rows and back, and reads the file from disk. ReadDaysFile
 * gets the bytes through ReadDataFile, ParseDaysText cuts them into lines, and ReadRow checks a
 * line's fields with the small readers above it. The first bad line rejects the whole text and is
 * reported by number, so a caller gets the complete rows or none. DaysText writes the columns in
 * the order ReadRow expects; a change to one needs the same change in the other and in the header.
 */
#include "core/storage/days_file.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "core/engine/machine_types.h"
#include "core/os/data_directory.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_files.h"

namespace kugidama {

namespace {

constexpr std::size_t kFields = 10;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool KnownTypeLetter(char letter) {
    if (letter == kUnknownMachineType.letter) {
        return true;  // a stored number that names no machine is played too, and kept
    }
    for (const MachineType& type : kMachineTypes) {
        if (type.letter == letter) {
            return true;
        }
    }
    return false;
}

// Decimal digits only, no sign, at most 2^31 - 1.
std::optional<std::int32_t> CountOf(std::string_view field) {
    // Ten digits is the length of 2147483647. Even 9999999999 fits in 64 bits, so the loop cannot
    // overflow and the range check after it sees the true value. Leading zeros are accepted within
    // that length: "0012" reads as 12.
    if (field.empty() || field.size() > 10) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Checks neither length nor emptiness: the callers pass slices of two or four characters, which an
// int holds. An empty field would read as 0.
std::optional<int> DigitsOf(std::string_view field) {
    int value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<CalendarDate> DateOf(std::string_view field) {
    // The length is checked first, which keeps the two index reads and the slices below inside the
    // field.
    if (field.size() != 10 || field[4] != '-' || field[7] != '-') {
        return std::nullopt;
    }
    const auto year = DigitsOf(field.substr(0, 4));
    const auto month = DigitsOf(field.substr(5, 2));
    const auto day = DigitsOf(field.substr(8, 2));
    if (!year || !month || !day || *year < 1) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Catches what the digits alone let through: 2027-02-29 is well formed but names no day, while
    // 2028-02-29 passes.
    if (!date.ok()) {
        return std::nullopt;
    }
    return CalendarDate{*year, *month, *day};
}

// An empty field is a day without that time; anything else must be HH:MM:SS.
bool ReadTime(std::string_view field, std::optional<TimeOfDay>& time) {
    if (field.empty()) {
        time.reset();
        return true;
    }
    if (field.size() != 8 || field[2] != ':' || field[5] != ':') {
        return false;
    }
    const auto hour = DigitsOf(field.substr(0, 2));
    const auto minute = DigitsOf(field.substr(3, 2));
    const auto second = DigitsOf(field.substr(6, 2));
    // 24:00:00 and 23:59:60 are refused; the last time accepted is 23:59:59.
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) {
        return false;
    }
    time = TimeOfDay{*hour, *minute, *second};
    return true;
}

std::string TimeText(const std::optional<TimeOfDay>& time) {
    if (!time) {
        return {};
    }
    char text[16];
    // The remainders limit each part to two digits, so the text fits the buffer whatever the
    // numbers are.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time->hour % 100, time->minute % 100,
                  time->second % 100);
    return text;
}

// One row's fields, or the reason it is not a row.
std::string ReadRow(std::string_view line, DayRow& row) {
    std::array<std::string_view, kFields> fields;
    std::size_t count = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        // The count is tested before the field is stored, so an eleventh field is refused instead
        // of being written past the array. A comma after the tenth field already opens an
        // eleventh, even with nothing behind it, and an empty line counts as one empty field.
        if (count == kFields) {
            return "欄が " + std::to_string(kFields) + " より多くあります";
        }
        fields[count++] =
            line.substr(start, comma == std::string_view::npos ? line.npos : comma - start);
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    if (count != kFields) {
        return "欄が " + std::to_string(kFields) + " ありません";
    }
    const std::optional<CalendarDate> date = DateOf(fields[0]);
    if (!date) {
        return "日付が YYYY-MM-DD ではありません";
    }
    row.date = *date;
    if (fields[1].size() != 1 || !KnownTypeLetter(fields[1][0])) {
        return "機種が A〜E, X のどれでもありません";
    }
    row.type = fields[1][0];
    // The order here is the order of columns 2 to 7 in the file: entry i receives field 2 + i.
    // Moving an entry would swap two counts without any error.
    std::int32_t* const counts[] = {&row.bigHits,  &row.spins,        &row.spinsSinceLastHit,
                                    &row.modeHits, &row.longestChain, &row.longestWithoutHit};
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        const std::optional<std::int32_t> value = CountOf(fields[2 + i]);
        if (!value) {
            return "回数が 0 以上の整数ではありません";
        }
        *counts[i] = *value;
    }
    if (!ReadTime(fields[8], row.firstHit) || !ReadTime(fields[9], row.lastHit)) {
        return "時刻が HH:MM:SS ではありません";
    }
    return {};
}

}  // namespace

std::string IsoDateText(const CalendarDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100,
                  date.day % 100);
    return text;
}

std::optional<CalendarDate> IsoDateOf(std::string_view text) {
    return DateOf(text);
}

// Lines are cut at LF and then lose one CR. The last line may lack its line end, and a final line
// end opens no further line, but an empty line in between fails as a row. A text with nothing in
// it never enters the loop and gives no rows with ok set.
DaysParse ParseDaysText(std::string_view text) {
    DaysParse result;
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    int lineNumber = 0;
    const auto fail = [&](std::string reason) {
        result.ok = false;
        // Rows read before the bad line are dropped, so a failed parse never carries part of a
        // file.
        result.rows.clear();
        result.badLine = lineNumber;
        result.reason = std::move(reason);
        return result;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, newline == std::string_view::npos ? text.npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() : newline + 1;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (lineNumber == 1) {
            if (line != kDaysHeader) {
                return fail("見出しの行が違います");
            }
            continue;
        }
        // Tested before the line is read: the 366th row is still taken, and any line after it
        // fails.
        if (result.rows.size() == kDaysFileRows) {
            return fail("行が " + std::to_string(kDaysFileRows) + " 日分より多くあります");
        }
        DayRow row;
        std::string reason = ReadRow(line, row);
        if (!reason.empty()) {
            return fail(std::move(reason));
        }
        // The dates must strictly rise, so an equal date fails as well. MergeSaveIntoDays relies
        // on this: it looks only at the last row to tell whether a day is new, current or over.
        if (!result.rows.empty() && !(result.rows.back().date < row.date)) {
            return fail("日付が古い順に並んでいません");
        }
        result.rows.push_back(row);
    }
    result.ok = true;
    return result;
}

// Without rows the text is the header alone, which parses back to no rows. Neither order nor
// number is checked here, so the caller must keep both.
std::string DaysText(const DayRows& rows) {
    std::string text = std::string(kDaysHeader) + "\r\n";
    for (const DayRow& row : rows) {
        text += IsoDateText(row.date) + ',' + row.type + ',' + std::to_string(row.bigHits) + ',' +
                std::to_string(row.spins) + ',' + std::to_string(row.spinsSinceLastHit) + ',' +
                std::to_string(row.modeHits) + ',' + std::to_string(row.longestChain) + ',' +
                std::to_string(row.longestWithoutHit) + ',' + TimeText(row.firstHit) + ',' +
                TimeText(row.lastHit) + "\r\n";
    }
    return text;
}

std::filesystem::path DaysPath() {
    return platform::DataDirectory() / kDaysFileName;
}

DaysRead ReadDaysFile(const std::filesystem::path& path) {
    DataFileRead read = ReadDataFile(path, kDaysFileSizeLimit);
    DaysRead result;
    switch (read.outcome) {
        case DataFileRead::Outcome::kMissing:
            return result;
        case DataFileRead::Outcome::kRefused:
            result.outcome = DaysRead::Outcome::kRefused;
            result.message = PathText(path) + " を読み込めません: " + read.reason;
            return result;
        case DataFileRead::Outcome::kRead:
            break;
    }
    DaysParse parse = ParseDaysText(read.bytes);
    if (!parse.ok) {
        // Kept apart from a refusal because PrepareDaysFile treats the two differently: a foreign
        // file is moved aside and a new one begun, a refused one is left where it is.
        result.outcome = DaysRead::Outcome::kForeign;
        result.message = PathText(path) + " は日ごとの記録の形ではありません (" +
                         std::to_string(parse.badLine) + " 行目: " + parse.reason + ")";
        return result;
    }
    result.outcome = DaysRead::Outcome::kRead;
    result.rows = std::move(parse.rows);
    return result;
}

}  // namespace kugidama
