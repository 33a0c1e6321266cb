/*
 * Carries a day's counters and big hits into its row of the days file, and saves settings without
 * losing the day the stored counters belong to. PrepareDaysFile reads the file, has
 * MergeSaveIntoDays update the last row or add one, and hands back the new text; the caller writes
 * it together with the other files. SaveSettingsKeepingTheDay does this under the settings file's
 * lock: it reads the old counters, merges them, and only then puts the new settings into the text.
 */
#include "core/storage/days_merge.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <system_error>

#include "core/engine/machine_types.h"
#include "core/os/file_system.h"
#include "core/records/program_error.h"
#include "core/storage/data_file_writing.h"
#include "core/storage/data_files.h"
#include "core/storage/day_text.h"
#include "core/storage/hit_history.h"
#include "core/storage/ini_file.h"
#include "core/storage/save_journal.h"
#include "core/storage/settings_file.h"

namespace kugidama {

namespace {

// Takes 64 bits so that callers can add and subtract counters first: a sum beyond 32 bits becomes
// the largest count and a negative one becomes 0.
std::int32_t Clamped(std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

int ModeHitsIn(const std::vector<HitLineFacts>& hits) {
    return static_cast<int>(std::count_if(hits.begin(), hits.end(),
                                          [](const HitLineFacts& hit) { return hit.inMode; }));
}

// A chain is a big hit drawn with the mode off and every hit after it drawn in the mode. A list
// that starts in the mode (a run that restored it) starts with a chain whose first hit is not on
// the list.
int LongestChainIn(const std::vector<HitLineFacts>& hits) {
    int longest = 0;
    int chain = 0;
    for (const HitLineFacts& hit : hits) {
        // Hits drawn with the mode off, on, on, off, on give chains of 1, 2, 3, 1, 2, so the
        // longest is 3.
        chain = hit.inMode ? chain + 1 : 1;
        longest = std::max(longest, chain);
    }
    return longest;
}

// Sees only stretches that ended in a hit. The one still running is added by MergeSaveIntoDays
// from the spins since the last hit.
std::int32_t LongestGapIn(const std::vector<HitLineFacts>& hits) {
    std::int32_t longest = 0;
    for (const HitLineFacts& hit : hits) {
        longest = std::max(longest, hit.spinsBefore);
    }
    return longest;
}

// A free name beside `path` for a file moved aside: NAME-damaged.CSV, then NAME-damaged-2.CSV, ...
std::filesystem::path AsideName(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    for (int n = 1; n < 1000; ++n) {
        const std::string suffix = n == 1 ? "-damaged" : "-damaged-" + std::to_string(n);
        std::filesystem::path aside = path;
        aside.replace_filename(stem + suffix + extension);
        std::error_code error;
        // The status of the name itself is asked for, without following a link, so a link that
        // leads nowhere still counts as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, error))) {
            return aside;
        }
    }
    // All 999 names are taken; the caller then leaves the file where it is.
    return {};
}

}  // namespace

// A negative start means the first line. Lines that ReadHitLine cannot read are skipped, so the
// result can be shorter than the list.
std::vector<HitLineFacts> HitFactsOf(const HitHistory& history, int from) {
    std::vector<HitLineFacts> facts;
    for (int i = std::max(from, 0); i < history.count; ++i) {
        if (const auto read = ReadHitLine(history.lines[static_cast<std::size_t>(i)])) {
            facts.push_back(*read);
        }
    }
    return facts;
}

bool MergeSaveIntoDays(DayRows& rows, const DaySave& save) {
    // Only the last row is ever changed. A save for an earlier day is turned away, and the caller
    // then has nothing to write.
    if (!rows.empty() && save.day < rows.back().date) {
        return false;
    }
    if (rows.empty() || rows.back().date < save.day) {
        DayRow fresh;
        fresh.date = save.day;
        rows.push_back(fresh);
        if (rows.size() > kDaysFileRows) {
            // Keeps the newest 366 rows: the 367th pushes out the oldest.
            rows.erase(rows.begin(), rows.end() - kDaysFileRows);
        }
    }
    // Taken only after the push and the erase, as either can move the rows and leave an earlier
    // reference dangling.
    DayRow& row = rows.back();
    const Settings& before = save.before;
    const Settings& now = save.now;
    const Settings& stored = save.stored;
    row.type = MachineTypeFor(now.speck).letter;

    // The counters: this save's own part on top of the row, as the settings file adds it, and
    // never less than the settings file holds for the day.
    const std::int64_t hits = std::int64_t{now.fevercount} - before.fevercount;
    const std::int64_t spins = std::int64_t{now.allcount} - before.allcount;
    // Adding only the difference keeps what other savers put into the row. With a row of 15, a
    // save going from 10 to 13 and 18 stored, 15 + 3 gives 18. A counter that went down adds 0, so
    // the row never shrinks.
    row.bigHits = std::max(Clamped(std::int64_t{row.bigHits} + std::max<std::int64_t>(hits, 0)),
                           stored.fevercount);
    row.spins = std::max(Clamped(std::int64_t{row.spins} + std::max<std::int64_t>(spins, 0)),
                         stored.allcount);
    // After a new hit the row's old count no longer applies, so the stored one replaces it.
    // Without a hit the save's own change is added: a row at 100 and a save going from 80 to 130
    // give 150.
    if (hits > 0) {
        row.spinsSinceLastHit = Clamped(stored.hamaricount);
    } else {
        row.spinsSinceLastHit = Clamped(std::int64_t{row.spinsSinceLastHit} +
                                        std::int64_t{now.hamaricount} - before.hamaricount);
    }
    if (row.bigHits == stored.fevercount && row.spins == stored.allcount) {
        // In step with the settings file (no reset that day): its count is the day's.
        row.spinsSinceLastHit = Clamped(stored.hamaricount);
    }

    // The big hits' own figures, from this save's new hits and the day's whole list.
    const std::vector<HitLineFacts>& dayHits = save.dayHits ? *save.dayHits : save.newHits;
    // The larger of two counts wins, because either can lack hits: the row may have counted some
    // that are not on the list, and the list may hold some the row never took in. The same hits
    // are not added twice, as the list is compared and not summed.
    row.modeHits = std::max(Clamped(std::int64_t{row.modeHits} + ModeHitsIn(save.newHits)),
                            Clamped(ModeHitsIn(dayHits)));
    // The day's list matters because a chain can run across saves: two new hits in the mode make 2
    // by themselves, but 4 when the list shows the chain began two hits earlier.
    row.longestChain =
        std::max({row.longestChain, LongestChainIn(dayHits), LongestChainIn(save.newHits)});
    // The running stretch counts too: with a longest gap of 611 and 700 spins since the last hit,
    // the figure is 700.
    row.longestWithoutHit = std::max({row.longestWithoutHit, LongestGapIn(dayHits),
                                      LongestGapIn(save.newHits), row.spinsSinceLastHit});
    // Once set, the first hit's time stays while the day has hits. The day's list is asked before
    // the new hits because it can reach further back.
    if (!row.firstHit) {
        if (!dayHits.empty()) {
            row.firstHit = dayHits.front().time;
        } else if (!save.newHits.empty()) {
            row.firstHit = save.newHits.front().time;
        }
    }
    // New hits always move the last time forward; the list only fills it in when the row has none.
    if (!save.newHits.empty()) {
        row.lastHit = save.newHits.back().time;
    } else if (!row.lastHit && !dayHits.empty()) {
        row.lastHit = dayHits.back().time;
    }
    // Figures of big hits never exceed the big hits counted (a list edited by hand).
    row.modeHits = std::min(row.modeHits, row.bigHits);
    row.longestChain = std::min(row.longestChain, row.bigHits);
    // Also clears times just taken from a list when the counters know of no hit.
    if (row.bigHits == 0) {
        row.firstHit.reset();
        row.lastHit.reset();
    }
    return true;
}

// The returned bytes are set only when there is something to write. They stay unset when the file
// is refused, when it cannot be moved aside, or when the save's day is older than the last row, so
// callers must test them.
DaysFileUpdate PrepareDaysFile(const std::filesystem::path& path, const DaySave& save) {
    DaysFileUpdate update;
    update.path = path;
    DaysRead read = ReadDaysFile(path);
    switch (read.outcome) {
        case DaysRead::Outcome::kMissing:
        case DaysRead::Outcome::kRead:
            break;
        case DaysRead::Outcome::kRefused:
            update.messages.push_back(read.message + "。日ごとの記録は書き換えません");
            return update;
        case DaysRead::Outcome::kForeign: {
            // Never written over: the viewer may want what it holds.
            const std::filesystem::path aside = AsideName(path);
            std::error_code error;
            if (!aside.empty()) {
                // The file is moved at once, before the new text is written, so for a while no
                // file has the old name.
                std::filesystem::rename(path, aside, error);
            }
            // With no free name left the error is still clear, and the message then goes without a
            // system text.
            if (aside.empty() || error) {
                update.messages.push_back(
                    read.message + "。よけておけないため書き換えません" +
                    (error ? " (" +
                                 platform::SystemErrorText(
                                     static_cast<std::uint32_t>(error.value())) +
                                 ")"
                           : std::string()));
                return update;
            }
            update.messages.push_back(read.message + "。" + PathText(aside.filename()) +
                                      " としてよけ、新しい記録を始めます");
            read.rows.clear();
            break;
        }
    }
    if (MergeSaveIntoDays(read.rows, save)) {
        update.bytes = DaysText(read.rows);
    }
    return update;
}

std::string DaysWriteError(const std::filesystem::path& path, const std::string& reason) {
    return PathText(path) + " に書き込めません: " + reason;
}

// The stored text is not parsed, since its form depends on the session that wrote it. Each day
// from today back through the 365 before it is compared with the text, and the nearest match wins.
// A later or older date gives nothing.
std::optional<CalendarDate> DayNamedBy(const std::string& dateText, const CalendarDate& today,
                                       const ShortDateForm& dateForm) {
    for (int back = 0; back < static_cast<int>(kDaysFileRows); ++back) {
        const CalendarDate day = AddDays(today, -back);
        if (DateTextNamesDay(dateText, day, dateForm)) {
            return day;
        }
    }
    return std::nullopt;
}

std::vector<std::string> SaveSettingsKeepingTheDay(const Settings& settings,
                                                   const std::filesystem::path& iniPath,
                                                   const CalendarDate& today,
                                                   const ShortDateForm& dateForm) {
    // Held until the function returns, so no other holder of the lock can change the counters
    // between reading them and writing the files.
    const IniFileLock lock(iniPath);
    IniText text = ReadLockedIniFileForUpdate(lock, iniPath);
    Settings stored;
    LoadOrDefaultSettings(stored, text);
    const std::optional<CalendarDate> day = stored.allcount > 0 || stored.fevercount > 0
                                                ? DayNamedBy(stored.date, today, dateForm)
                                                : std::nullopt;
    DaysFileUpdate days;
    if (day) {
        DaySave save;
        save.day = *day;
        // With before and now equal, every difference is 0 and the merge only lifts the row to the
        // stored counters: a row of 10 hits and 2000 spins against 12 and 2100 stored becomes 12
        // and 2100.
        save.before = stored;
        save.now = stored;
        save.stored = stored;
        try {
            const auto list = std::make_unique<HitHistory>();
            LoadHitHistory(*list, iniPath.parent_path() / kHistoryFileName, stored.allcount);
            save.dayHits = HitFactsOf(*list);
        } catch (const ProgramError&) {
            // The row keeps the figures of the list it took in before; the counters still go
            // in. The saver reports the unreadable list when it starts.
        }
        days = PrepareDaysFile(iniPath.parent_path() / kDaysFileName, save);
    }
    // The old counters had to be read before this call, which puts the new settings into the same
    // text.
    SaveSettings(settings, text);

    // The settings file goes in first, so result 0 is always its own and result 1, when present,
    // is the days file's.
    std::vector<DataFileToWrite> files{{iniPath, text.Bytes()}};
    if (days.bytes) {
        files.push_back({days.path, std::move(*days.bytes)});
    }
    const std::vector<DataFileWrite> written = WriteDataFilesTogether(iniPath.parent_path(), files);
    if (!written[0].written) {
        // Settings that were not written are an error for the caller, and the messages gathered so
        // far go no further. A days file that was not written only adds a message.
        throw ProgramError(IniWriteError(iniPath, written[0].reason));
    }
    if (files.size() > 1 && !written[1].written) {
        days.messages.push_back(DaysWriteError(days.path, written[1].reason));
    }
    return days.messages;
}

}  // namespace kugidama
