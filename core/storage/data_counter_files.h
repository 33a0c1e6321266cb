// What the data counter reads of the data folder: the days file's rows, today's counters from the
// settings file and today's big hits from the history file. It only reads, without the settings
// file's lock: every save replaces a file in one step, so a reader sees one version or the next.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/storage/data_file_reading.h"
#include "core/records/calendar.h"
#include "core/storage/days_file.h"
#include "core/storage/hit_line.h"

namespace kugidama {

struct DataCounterFigures {
    CalendarDate today;
    // The days file's rows, oldest first; today's, when it has one, is the last.
    DayRows days;
    // Today's big hits as the day's list holds them, oldest first.
    std::vector<HitLineFacts> todaysHits;
};

// The days' rows with the day of the settings file's counters brought up to them where the days
// file lags behind (a save cut off between the two files, a saver of an older version): the row
// never shows less than the counters. Counters of a day older than the last row change nothing.
DataCounterFigures FiguresWithCounters(DataCounterFigures figures, const CalendarDate& countersDay,
                                       char type, std::int32_t bigHits, std::int32_t spins,
                                       std::int32_t spinsSinceLastHit);

struct DataCounterRead {
    DataCounterFigures figures;
    // What could not be read, for the viewer (UTF-8): the counter shows the rest.
    std::vector<std::string> problems;
};

// Reads the three files in `folder` for `today`; the settings file's date is read in `dateForm`.
DataCounterRead ReadDataCounter(const std::filesystem::path& folder, const CalendarDate& today,
                                const ShortDateForm& dateForm);

// The three files' stamps: a change in any tells the counter to read them again.
std::array<FileStamp, 3> DataCounterStamps(const std::filesystem::path& folder);

}  // namespace kugidama
