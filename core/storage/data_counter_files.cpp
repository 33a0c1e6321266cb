/*
 * Gathers the data counter's figures from three files, read in an order that matters. The days
 * file gives the rows, the settings file's counters then raise the last row or add a new one, and
 * the history file is opened only when those counters belong to today. A file that cannot be read
 * leaves a text in the problems, and the figures gathered up to then are still returned.
 */
#include "core/storage/data_counter_files.h"

#include <algorithm>
#include <memory>

#include "core/engine/machine_types.h"
#include "core/records/hit_history_record.h"
#include "core/records/program_error.h"
#include "core/records/settings_record.h"
#include "core/storage/data_files.h"
#include "core/storage/days_merge.h"
#include "core/storage/hit_history.h"
#include "core/storage/ini_file.h"
#include "core/storage/settings_file.h"

namespace kugidama {

DataCounterFigures FiguresWithCounters(DataCounterFigures figures, const CalendarDate& countersDay,
                                       char type, std::int32_t bigHits, std::int32_t spins,
                                       std::int32_t spinsSinceLastHit) {
    if (!figures.days.empty() && countersDay < figures.days.back().date) {
        return figures;  // counters of a day that is over
    }
    if (figures.days.empty() || figures.days.back().date < countersDay) {
        DayRow row;
        row.date = countersDay;
        row.type = type;
        figures.days.push_back(row);
    }
    DayRow& row = figures.days.back();
    // One counter ahead of the row is enough to take the spins since the last hit from the
    // counters too. With a row of 10 hits and 2000 spins, counters of 10 and 2050 lift the spins
    // to 2050; a row that is level or ahead keeps its own count.
    if (row.bigHits < bigHits || row.spins < spins) {
        row.bigHits = std::max(row.bigHits, bigHits);
        row.spins = std::max(row.spins, spins);
        row.spinsSinceLastHit = spinsSinceLastHit;
        row.longestWithoutHit = std::max(row.longestWithoutHit, spinsSinceLastHit);
    }
    return figures;
}

DataCounterRead ReadDataCounter(const std::filesystem::path& folder, const CalendarDate& today,
                                const ShortDateForm& dateForm) {
    DataCounterRead read;
    read.figures.today = today;
    DaysRead days = ReadDaysFile(folder / kDaysFileName);
    if (days.outcome == DaysRead::Outcome::kRead) {
        read.figures.days = std::move(days.rows);
    } else if (days.outcome != DaysRead::Outcome::kMissing) {
        // The rows stay empty here, so the settings file's counters can still give the day a row
        // of its own.
        read.problems.push_back(days.message);
    }
    try {
        const IniText text = ReadIniFile(folder / kIniFileName);
        Settings stored;
        LoadOrDefaultSettings(stored, text);
        const std::optional<CalendarDate> day = DayNamedBy(stored.date, today, dateForm);
        // Counters that are both zero make no row: a day without a spin or a hit is not listed.
        if (!day || (stored.allcount == 0 && stored.fevercount == 0)) {
            return read;
        }
        read.figures =
            FiguresWithCounters(std::move(read.figures), *day, MachineTypeFor(stored.speck).letter,
                                stored.fevercount, stored.allcount, stored.hamaricount);
        if (*day == today) {
            const auto list = std::make_unique<HitHistory>();
            LoadHitHistory(*list, folder / kHistoryFileName, stored.allcount);
            // Set only once the list has loaded. If loading throws, today's hits stay empty, but
            // the row raised above is kept.
            read.figures.todaysHits = HitFactsOf(*list);
        }
    } catch (const ProgramError& error) {
        read.problems.emplace_back(error.what());
    }
    return read;
}

std::array<FileStamp, 3> DataCounterStamps(const std::filesystem::path& folder) {
    return {StampOf(folder / kDaysFileName), StampOf(folder / kIniFileName),
            StampOf(folder / kHistoryFileName)};
}

}  // namespace kugidama
