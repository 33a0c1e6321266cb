#include "saver/run_merge.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "saver/day_text.h"
#include "saver/hit_history.h"
#include "shell/ini_file.h"
#include "shell/program_error.h"
#include "shell/settings_file.h"
#include "shell/settings_keys.h"

namespace kugidama {

namespace {

std::int32_t AddClamped(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        a + b, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The record the text holds, read as a start-up reads it.
Settings StoredSettings(const IniText& text) {
    Settings stored;
    if (text.ReadInteger(kConfigSection, "digital", 0) != 0) {
        LoadSettings(stored, text);
    } else {
        DefaultSettings(stored);
    }
    return stored;
}

const SettingsKey& KeyFor(std::string_view name) {
    return *std::find_if(kSettingsKeys.begin(), kSettingsKeys.end(),
                         [name](const SettingsKey& key) { return key.key == name; });
}

bool NamesRunDay(const std::string& date, const RunStart& start, const Settings& now,
                 const QLocale& locale) {
    return date == now.date || DateTextNamesDay(date, start.day, locale);
}

}  // namespace

void MergeRunIntoSettings(IniText& text, const RunStart& start, const Settings& now,
                          const QLocale& locale) {
    if (text.Bytes().empty()) {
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

    // The day: the run's own increments on top of what the file holds now.
    const Settings stored = StoredSettings(text);
    Settings merged = stored;
    const bool sameDay = NamesRunDay(stored.date, start, now, locale);
    if (!sameDay) {
        // The file speaks of another day; the run's day takes its place.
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

QStringList SaveRunAtClose(const QString& iniPath, const QString& historyPath,
                           const RunStart& start, const Settings& now, const HitHistory& history,
                           bool writeSettings, bool writeHistory) {
    QStringList errors;
    if (!writeSettings && !writeHistory) {
        return errors;
    }
    std::optional<IniFileLock> lock;
    try {
        lock.emplace(iniPath);
    } catch (const ProgramError& error) {
        errors << QString::fromUtf8(error.what());
        if (writeHistory) {
            errors << QStringLiteral("%1 に書き込めません: %2 をロックできません")
                          .arg(QDir::toNativeSeparators(historyPath),
                               QFileInfo(iniPath).fileName());
        }
        return errors;
    }

    // The stored date before this close changes it: whether a history file that someone else
    // wrote during the run belongs to another day.
    std::optional<std::string> storedDate;
    try {
        storedDate = ReadIniFile(iniPath).Value(kFeverSection, "date");
    } catch (const ProgramError&) {
        // Unreadable now: the settings write below reports it; the date is then not known.
    }
    const QLocale locale = QLocale::system();

    if (writeSettings) {
        try {
            UpdateLockedIniFile(*lock, iniPath, [&](IniText& text) {
                MergeRunIntoSettings(text, start, now, locale);
            });
        } catch (const ProgramError& error) {
            errors << QString::fromUtf8(error.what());
        }
    }

    if (writeHistory) {
        try {
            HitHistory base;
            if (StampOf(historyPath) == start.historyStamp) {
                // Nobody wrote it since the start: the lines this run read are all it holds.
                for (int i = 0; i < start.historyLinesRead && i < history.count; ++i) {
                    AddHitLine(base, history.lines[static_cast<std::size_t>(i)]);
                }
            } else {
                // Another process closed during this run and stored its list. A file that came
                // with a new date of another day is of no use to this run's day.
                const bool otherDay = storedDate && !storedDate->empty() &&
                                      *storedDate != start.storedDate &&
                                      !NamesRunDay(*storedDate, start, now, locale);
                if (!otherDay) {
                    LoadHitHistory(base, historyPath, 1);
                }
            }
            SaveHitHistory(MergeRunIntoHistory(base, history, start), historyPath);
        } catch (const ProgramError& error) {
            errors << QString::fromUtf8(error.what());
        }
    }
    return errors;
}

}  // namespace kugidama
