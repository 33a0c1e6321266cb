#include "core/storage/run_merge.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "core/storage/day_text.h"
#include "core/storage/days_merge.h"
#include "core/storage/hit_history.h"
#include "core/storage/ini_file.h"
#include "core/storage/save_journal.h"
#include "core/storage/settings_file.h"
#include "core/storage/settings_keys.h"

namespace kugidama {

namespace {

std::int32_t AddClamped(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        a + b, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The record the text holds, read as a start-up reads it.
Settings StoredSettings(const IniText& text) {
    Settings stored;
    LoadOrDefaultSettings(stored, text);
    return stored;
}

const SettingsKey& KeyFor(std::string_view name) {
    return *std::find_if(kSettingsKeys.begin(), kSettingsKeys.end(),
                         [name](const SettingsKey& key) { return key.key == name; });
}

bool NamesRunDay(const std::string& date, const RunStart& start, const Settings& now,
                 const ShortDateForm& dateForm) {
    return date == now.date || DateTextNamesDay(date, start.day, dateForm);
}

// A run may close days after it started (a saver left running over a weekend); no later day is
// looked for beyond this, as no date text could be told from one that far off anyway.
constexpr int kLongestRunDays = 400;

bool NamesDayAfterRunDay(const std::string& date, const RunStart& start,
                         const CalendarDate& closingDay, const ShortDateForm& dateForm) {
    const int days = std::min(DaysBetween(start.day, closingDay), kLongestRunDays);
    for (int later = 1; later <= days; ++later) {
        if (DateTextNamesDay(date, AddDays(start.day, later), dateForm)) {
            return true;
        }
    }
    return false;
}

}  // namespace

StoredDay StoredDayOf(const IniText& text, const RunStart& start, const Settings& now,
                      const CalendarDate& closingDay, const ShortDateForm& dateForm) {
    if (text.Bytes().empty()) {
        return StoredDay::kNone;
    }
    const std::string date = StoredSettings(text).date;
    if (NamesRunDay(date, start, now, dateForm)) {
        return StoredDay::kRunDay;
    }
    if (NamesDayAfterRunDay(date, start, closingDay, dateForm)) {
        return StoredDay::kLaterDay;
    }
    return StoredDay::kOtherDay;
}

void MergeRunIntoSettings(IniText& text, const RunStart& start, const Settings& now,
                          const CalendarDate& closingDay, const ShortDateForm& dateForm) {
    const StoredDay day = StoredDayOf(text, start, now, closingDay, dateForm);
    if (day == StoredDay::kNone) {
        // A file made from nothing holds every key, in the table's order.
        SaveSettings(now, text);
        return;
    }
    const Settings& before = start.settings;
    // The settings: only what this run changed.
    for (const SettingsKey& key : kSettingsKeys) {
        if (key.section != kFeverSection && !SameSetting(now, before, key)) {
            SaveSetting(now, key, text);
        }
    }
    if (day == StoredDay::kLaterDay) {
        return;
    }

    // The day: the run's own increments on top of what the file holds now.
    const Settings stored = StoredSettings(text);
    Settings merged = stored;
    const bool sameDay = day == StoredDay::kRunDay;
    if (!sameDay) {
        // The file speaks of an earlier day; the run's day takes its place.
        merged.kakustatus = now.kakustatus;
        merged.fevercount = now.fevercount;
        merged.hamaricount = now.hamaricount;
        merged.allcount = now.allcount;
        merged.date = now.date;
    } else {
        const std::int64_t hits = std::int64_t{now.fevercount} - before.fevercount;
        const std::int64_t spins = std::int64_t{now.allcount} - before.allcount;
        merged.allcount = AddClamped(stored.allcount, spins);
        merged.fevercount = AddClamped(stored.fevercount, hits);
        if (hits != 0) {
            // The run's latest big hit decided the mode and restarted the count since the last
            // hit; nothing the file holds is later than that for this run to know of.
            merged.hamaricount = now.hamaricount;
            merged.kakustatus = now.kakustatus;
        } else {
            merged.hamaricount =
                AddClamped(stored.hamaricount, std::int64_t{now.hamaricount} - before.hamaricount);
            if (now.kakustatus != before.kakustatus) {
                merged.kakustatus = now.kakustatus;
            }
        }
    }
    // A new day is stored whole; on the same day only what changed is written.
    for (const char* name : {"kakustatus", "fevercount", "hamaricount", "allcount", "date"}) {
        const SettingsKey& key = KeyFor(name);
        if (!sameDay || !SameSetting(merged, stored, key)) {
            SaveSetting(merged, key, text);
        }
    }
}

HitHistory MergeRunIntoHistory(const HitHistory& base, const HitHistory& now,
                               const RunStart& start) {
    HitHistory merged = base;
    for (int i = std::max(start.historyLinesRead, 0); i < now.count; ++i) {
        if (!AddHitLine(merged, now.lines[static_cast<std::size_t>(i)])) {
            break;  // the list is full
        }
    }
    return merged;
}

RunSave SaveRunFiles(const std::filesystem::path& iniPath, const std::filesystem::path& historyPath,
                     const RunStart& start, const Settings& now, const HitHistory& history,
                     const CalendarDate& closingDay, const ShortDateForm& dateForm,
                     bool writeSettings, bool writeHistory) {
    RunSave save;
    std::vector<std::string>& errors = save.errors;
    if (!writeSettings && !writeHistory) {
        return save;
    }
    std::optional<IniFileLock> lock;
    try {
        lock.emplace(iniPath);
    } catch (const IniFileLockRefused& error) {
        errors.emplace_back(error.what());
        // The list is written under the same lock, into the same folder: the cause is its own too.
        if (writeHistory) {
            errors.push_back(PathText(historyPath.filename()) + " に書き込めません (" +
                             PathText(historyPath) + ": " + error.Cause() + ")");
        }
        return save;
    }

    // Both files' new bytes are made first and written together at the end, the settings file's
    // first: a save cut off between the two is finished by whoever takes the lock next.
    std::optional<std::string> iniBytes;
    std::optional<HitHistory> merged;

    // The day the settings file holds before this save changes it, taken from the text the
    // update reads. Only a run that stores the day's counters keeps the day there; without them
    // no file tells the day of the history's lines, and an unreadable file (reported here) tells
    // none either.
    std::optional<StoredDay> storedDay;
    std::optional<Settings> storedNow;  // the counters as they are to be written
    if (writeSettings) {
        try {
            IniText text = ReadLockedIniFileForUpdate(*lock, iniPath);
            storedDay = StoredDayOf(text, start, now, closingDay, dateForm);
            MergeRunIntoSettings(text, start, now, closingDay, dateForm);
            iniBytes = text.Bytes();
            storedNow = StoredSettings(text);
        } catch (const ProgramError& error) {
            errors.emplace_back(error.what());
        }
    }
    if (storedDay == StoredDay::kLaterDay) {
        // Another run has begun a later day on file; this run's day is over, and its counters and
        // lines must not be carried into that day (its settings are still written).
        writeHistory = false;
    }

    if (writeHistory) {
        try {
            const FileStamp stamp = StampOf(historyPath);
            // Another process saved during this run and stored its list (a file that is gone was
            // deleted, not saved: the settings file then is made anew from this run's record, and
            // the list keeps in step with it). Lines saved for an earlier day are not this day's.
            const bool savedMeanwhile = stamp != start.historyStamp && stamp.exists;
            HitHistory base;
            if (savedMeanwhile && storedDay != StoredDay::kOtherDay) {
                LoadHitHistory(base, historyPath, 1);
            } else if (!savedMeanwhile && stamp.exists && start.historyStored != nullptr) {
                // Nobody saved since this run's last save: the file holds what it stored then.
                base = *start.historyStored;
            } else {
                // The lines this run read at its start (and has stored since): nobody wrote the
                // file since, or what is there now is of no use to this run's day.
                for (int i = 0; i < start.historyLinesRead && i < history.count; ++i) {
                    AddHitLine(base, history.lines[static_cast<std::size_t>(i)]);
                }
            }
            merged = MergeRunIntoHistory(base, history, start);
        } catch (const ProgramError& error) {
            errors.emplace_back(error.what());
        }
    }

    // The day's row of the days file, in step with the counters (and only with them: a day whose
    // counters are not kept has no row to keep them in either), lands with the other two.
    std::optional<DaysFileUpdate> days;
    if (storedNow && storedDay != StoredDay::kLaterDay) {
        DaySave day;
        day.day = start.day;
        day.before = start.settings;
        day.now = now;
        day.stored = *storedNow;
        day.newHits = HitFactsOf(history, start.historyLinesRead);
        if (merged) {
            day.dayHits = HitFactsOf(*merged);
        }
        days = PrepareDaysFile(iniPath.parent_path() / kDaysFileName, day);
        for (std::string& message : days->messages) {
            errors.push_back(std::move(message));
        }
    }

    std::vector<DataFileToWrite> files;
    if (iniBytes) {
        files.push_back({iniPath, std::move(*iniBytes)});
    }
    if (merged) {
        files.push_back({historyPath, HitHistoryBytes(*merged)});
    }
    if (days && days->bytes) {
        files.push_back({days->path, std::move(*days->bytes)});
    }
    const std::vector<DataFileWrite> written = WriteDataFilesTogether(iniPath.parent_path(), files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const bool isIni = files[i].path == iniPath;
        if (days && files[i].path == days->path) {
            if (!written[i].written) {
                errors.push_back(DaysWriteError(days->path, written[i].reason));
            }
        } else if (!written[i].written) {
            errors.push_back(isIni ? IniWriteError(iniPath, written[i].reason)
                                   : HitHistoryWriteError(historyPath, written[i].reason));
        } else if (isIni) {
            save.settingsWritten = true;
        } else {
            save.historyWritten = true;
            save.historyStored = std::move(*merged);
            save.historyStamp = StampOf(historyPath);
        }
    }
    return save;
}

std::vector<std::string> SaveRunAtClose(const std::filesystem::path& iniPath,
                                        const std::filesystem::path& historyPath,
                                        const RunStart& start, const Settings& now,
                                        const HitHistory& history, const CalendarDate& closingDay,
                                        const ShortDateForm& dateForm, bool writeSettings,
                                        bool writeHistory) {
    return SaveRunFiles(iniPath, historyPath, start, now, history, closingDay, dateForm,
                        writeSettings, writeHistory)
        .errors;
}

}  // namespace kugidama
