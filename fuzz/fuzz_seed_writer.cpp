// Writes the seed files of the INI, settings and history fuzz targets with the program's own
// writers, as a viewer's data directory holds them: a settings file made from nothing, one saved
// over another program's sections, a day's history with hits of every theme and mode.
// Usage: fuzz_seed_writer CORPUS_FOLDER (the folder holding one folder per target)
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/records/hit_history_record.h"
#include "core/records/program_error.h"
#include "core/records/reel_themes.h"
#include "core/records/settings_record.h"
#include "core/storage/days_file.h"
#include "core/storage/hit_history.h"
#include "core/storage/ini_text.h"
#include "core/storage/settings_file.h"

namespace {

using namespace kugidama;

// The settings and history targets take their record from the end of the input: a copy with this
// tail keeps the whole file in front of it.
const QByteArray kRecordTail(48, '\x5A');

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ProgramError("cannot read " + path.toStdString());
    }
    return file.readAll();
}

void Put(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        throw ProgramError("cannot write " + file.fileName().toStdString());
    }
}

Settings ADayOfPlay() {
    Settings settings;
    DefaultSettings(settings);
    settings.digital = 2;
    settings.speck = 4;
    settings.color = 7;
    settings.dispinf = true;
    settings.keep = true;
    settings.sound = true;
    settings.soundreach = true;
    settings.kakustatus = true;
    settings.fevercount = 3;
    settings.hamaricount = 128;
    settings.allcount = 2741;
    settings.date = "12/16/26";
    return settings;
}

// Another program's sections around ours, with the line ends, comments and blank lines such files
// have, and a last line without a line end.
constexpr char kForeignFile[] =
    "; written by hand\r\n"
    "[Desktop]\r\n"
    "Wallpaper=C:\\WINDOWS\\\x96\xD8.bmp\r\n"
    "\r\n"
    "[KUGIDAMA-CONFIG]\n"
    "digital = 3\n"
    "  ; the theme\n"
    "speck=\"2\"\n"
    "[other]\r\n"
    "name='quoted'\r\n"
    "empty=\r\n"
    "novalue\r\n"
    "last=line";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seed_writer CORPUS_FOLDER\n");
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    const QString ini = corpus.filePath(QStringLiteral("ini_text_fuzzer"));
    const QString settingsFolder = corpus.filePath(QStringLiteral("settings_file_fuzzer"));
    const QString history = corpus.filePath(QStringLiteral("hit_history_fuzzer"));
    const QString days = corpus.filePath(QStringLiteral("days_file_fuzzer"));
    try {
        QTemporaryDir work;
        const QString path = work.filePath(QStringLiteral("KUGIDAMA.INI"));

        Settings defaults;
        DefaultSettings(defaults);
        SaveSettings(defaults, path.toStdString());
        const QByteArray fresh = ReadAll(path);

        SaveSettings(ADayOfPlay(), path.toStdString());
        const QByteArray day = ReadAll(path);

        Put(work.path(), QStringLiteral("KUGIDAMA.INI"), kForeignFile);
        SaveSettings(ADayOfPlay(), path.toStdString());
        const QByteArray shared = ReadAll(path);

        for (const QString& folder : {ini, settingsFolder}) {
            Put(folder, QStringLiteral("fresh.ini"), fresh);
            Put(folder, QStringLiteral("day-of-play.ini"), day);
            Put(folder, QStringLiteral("foreign-sections.ini"), kForeignFile);
            Put(folder, QStringLiteral("saved-over-foreign-sections.ini"), shared);
        }
        Put(settingsFolder, QStringLiteral("day-of-play-then-record.ini"), day + kRecordTail);

        const auto hits = std::make_unique<HitHistory>();
        Settings settings = ADayOfPlay();
        int spins = 0;
        for (const ReelTheme& theme : kReelThemes) {
            for (const int speck : {1, 4}) {
                for (const bool kakuhen : {false, true}) {
                    settings.digital = static_cast<std::uint8_t>(theme.number);
                    settings.speck = static_cast<std::uint8_t>(speck);
                    settings.hamaricount = spins * 37 % 2000;
                    AddHitLine(*hits,
                               BuildHitLine(settings, spins, kakuhen, spins % 12,
                                            TimeOfDay{spins % 24, spins * 7 % 60, spins % 60}));
                    spins += 5;
                }
            }
        }
        const QString dat = work.filePath(QStringLiteral("KUGIDAMA.DAT"));
        SaveHitHistory(*hits, dat.toStdString());
        const QByteArray list = ReadAll(dat);
        Put(history, QStringLiteral("every-theme-and-mode.dat"), list);
        Put(history, QStringLiteral("every-theme-and-mode-then-hit.dat"), list + kRecordTail);
        hits->count = 1;
        SaveHitHistory(*hits, dat.toStdString());
        Put(history, QStringLiteral("one-hit.dat"), ReadAll(dat));

        // A month of days of every type, one without a big hit, and a full year and a day.
        DayRows month;
        for (int i = 0; i < 30; ++i) {
            DayRow row;
            row.date = AddDays(CalendarDate{2026, 12, 5}, i);
            row.type = "ABCDEX"[i % 6];
            row.bigHits = i == 3 ? 0 : i * 3 + 1;
            row.spins = 2000 + i * 97;
            row.spinsSinceLastHit = i * 13;
            row.modeHits = row.bigHits / 3;
            row.longestChain = std::min(row.bigHits, i % 5 + 1);
            row.longestWithoutHit = 400 + i * 31;
            if (row.bigHits > 0) {
                row.firstHit = TimeOfDay{i % 24, i * 7 % 60, i % 60};
                row.lastHit = TimeOfDay{23, 59, 59 - i};
            }
            month.push_back(row);
        }
        Put(days, QStringLiteral("a-month.csv"), QByteArray::fromStdString(DaysText(month)));
        Put(days, QStringLiteral("a-month-then-save.csv"),
            QByteArray::fromStdString(DaysText(month)) + kRecordTail);
        DayRows year;
        for (int i = 0; i < static_cast<int>(kDaysFileRows); ++i) {
            DayRow row = month[static_cast<std::size_t>(i) % month.size()];
            row.date = AddDays(CalendarDate{2026, 1, 1}, i);
            year.push_back(row);
        }
        Put(days, QStringLiteral("a-year-and-a-day.csv"),
            QByteArray::fromStdString(DaysText(year)));
    } catch (const ProgramError& error) {
        std::fprintf(stderr, "fuzz_seed_writer: %s\n", error.what());
        return 1;
    }
    return 0;
}
