// What one saver run adds to the day's files at its close. Several processes may play the same
// day at once (one saver per monitor, a saver beside the settings dialog), each with the record
// and the list it read at its start. A close therefore never writes back its whole start-time
// picture: under the settings file's lock it adds its own spins, hits and big-hit lines to what
// is on disk now, and writes a setting only where this run changed it, so another writer's newer
// value stands.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <string>

#include "records/hit_history_record.h"
#include "records/settings_record.h"
#include "shell/data_file_reading.h"
#include "shell/ini_text.h"

namespace kugidama {

// What the run knew of the day's files when it started.
struct RunStart {
    // The record right after the start-up's day check: what this run's own changes are measured
    // against.
    Settings settings;
    // The date text the file held before the day check.
    std::string storedDate;
    // The day the run counts for.
    QDate day;
    // The history file as it stood just before the run read it (or found it not to be read), and
    // how many lines the run took from it.
    FileStamp historyStamp;
    int historyLinesRead = 0;
};

// Into `text`, the settings file as it stands now: every setting this run changed, and the day's
// counters. When the stored date names the run's day, the run's spins and hits are added to the
// stored counters; the mode and the spins since the last hit are the run's when it had a big hit.
// When it names another day, the run's day replaces it. An empty text (no file) gets every key.
void MergeRunIntoSettings(IniText& text, const RunStart& start, const Settings& now,
                          const QLocale& locale);

// The list to store: `base` (what the file holds of the day), followed by the lines this run
// added, the ones after its first `start.historyLinesRead`, as far as the list has room.
HitHistory MergeRunIntoHistory(const HitHistory& base, const HitHistory& now,
                               const RunStart& start);

// The close's save, under the settings file's lock: the settings file when `writeSettings`, the
// history file when `writeHistory`. Each is written even when the other fails. Returns the errors
// for the viewer, one per file that could not be written.
QStringList SaveRunAtClose(const QString& iniPath, const QString& historyPath,
                           const RunStart& start, const Settings& now, const HitHistory& history,
                           bool writeSettings, bool writeHistory);

}  // namespace kugidama
