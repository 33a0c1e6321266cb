// Real saver processes on a data folder of a test's own: the day's files as a test sets them up and
// reads them back, and the saver program started on them (full screen on Qt's offscreen platform,
// or on an X display), optionally under another program such as strace, with its error output in
// a file of its own.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <cstdint>
#include <functional>
#include <string>

#include "core/storage/ini_text.h"
#include "tests/file_bytes.h"

namespace kugidama::testing {

// Polls `done` every 50 ms until it holds; false once `limitMs` passed without it.
inline bool WaitFor(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

// One big-hit line as the program writes it (code page 932), for the files the tests start from.
inline constexpr char kHitLine[] =
    "\x87\x40\x87\x40\x87\x40\x81\x40    12 \x81\x40\x81\x40\x81\x40  8:00:00\r\n";

inline QByteArray DateText(const QDate& day) {
    return QLocale::system().toString(day, QLocale::ShortFormat).toUtf8();
}

// The day's files in a folder of the test's own.
class DataFolder {
  public:
    QString Path() const { return dir_.path(); }
    QString IniPath() const { return dir_.filePath("KUGIDAMA.INI"); }
    QString HistoryPath() const { return dir_.filePath("KUGIDAMA.DAT"); }

    // The settings (information panel on, so the counters are stored), the day's counters and
    // `lines` big-hit lines.
    void Store(const QByteArray& settings, const QByteArray& date, int lines, int allcount) {
        WriteFile(IniPath(),
                  "[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\nkeep=1\r\n" + settings +
                      "[KUGIDAMA-FEVER]\r\nfevercount=" + QByteArray::number(lines) +
                      "\r\nallcount=" + QByteArray::number(allcount) + "\r\ndate=" + date + "\r\n");
        WriteFile(HistoryPath(), QByteArray(kHitLine).repeated(lines));
    }

    IniText Ini() const { return IniText(ReadFile(IniPath()).toStdString()); }
    int Fevercount() const { return Ini().ReadInteger("KUGIDAMA-FEVER", "fevercount", -1); }
    int Allcount() const { return Ini().ReadInteger("KUGIDAMA-FEVER", "allcount", -1); }
    std::string Date() const { return Ini().Value("KUGIDAMA-FEVER", "date").value_or(""); }
    QByteArray History() const { return ReadFile(HistoryPath()); }
    int HistoryLines() const { return static_cast<int>(History().count("\r\n")); }
    // Every name in the folder, hidden ones included.
    QStringList Names() const {
        return QDir(Path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                      QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir dir_;
};

// How a saver is started beyond its data folder and seed.
struct SaverStart {
    // Further environment, NAME=value each (ASAN_OPTIONS is added to, not replaced).
    QStringList environment;
    // A program and its arguments that the saver runs under (e.g. strace); none when empty.
    QStringList wrapper;
    // An X display to play on (Qt's xcb platform); the offscreen platform when empty.
    QString display;
};

// The saver program (/s) on a data folder.
class Saver {
  public:
    Saver(const DataFolder& data, std::uint32_t seed, const QStringList& extraEnvironment = {})
        : Saver(data.Path(), seed, SaverStart{extraEnvironment, {}, {}}) {}
    Saver(const QString& dataPath, std::uint32_t seed, const QStringList& extraEnvironment = {})
        : Saver(dataPath, seed, SaverStart{extraEnvironment, {}, {}}) {}
    Saver(const QString& dataPath, std::uint32_t seed, const SaverStart& start)
        : wrapped_(!start.wrapper.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (start.display.isEmpty()) {
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            environment.insert("QT_QPA_PLATFORM", "xcb");
            environment.insert("DISPLAY", start.display);
        }
        environment.insert("KUGIDAMA_DIR", dataPath);
        environment.insert("KUGIDAMA_SEED", QString::number(seed));
        environment.remove("XSCREENSAVER_WINDOW");
        // A sanitizer build must not fail the run over what system libraries keep at exit.
        if (!environment.contains("LSAN_OPTIONS")) {
            environment.insert("LSAN_OPTIONS",
                               "suppressions=" KUGIDAMA_LEAK_SUPPRESSIONS ":print_suppressions=0");
        }
        for (const QString& entry : start.environment) {
            const qsizetype equals = entry.indexOf('=');
            const QString name = entry.left(equals);
            const QString value = entry.mid(equals + 1);
            environment.insert(name, name == "ASAN_OPTIONS" && environment.contains(name)
                                         ? environment.value(name) + ":" + value
                                         : value);
        }
        process_.setProcessEnvironment(environment);
        errors_.open();  // names the file
        process_.setStandardErrorFile(errors_.fileName());
        if (wrapped_) {
            process_.start(start.wrapper.first(),
                           start.wrapper.mid(1) + QStringList{KUGIDAMA_PROGRAM, "/s"});
        } else {
            process_.start(KUGIDAMA_PROGRAM, {"/s"});
        }
        process_.waitForStarted(10000);
    }
    ~Saver() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    // Whether it is still there (QProcess notices an end only when asked to wait for one).
    bool Running() { return !process_.waitForFinished(0) && process_.state() == QProcess::Running; }
    // The saver's own process: under a wrapper, the wrapper's child.
    pid_t Pid() const {
        const auto started = static_cast<pid_t>(process_.processId());
        if (!wrapped_) {
            return started;
        }
        QFile children(QString("/proc/%1/task/%1/children").arg(started));
        if (!children.open(QIODevice::ReadOnly)) {
            return -1;
        }
        const QList<QByteArray> pids = children.readAll().trimmed().split(' ');
        return pids.isEmpty() || pids.first().isEmpty() ? -1 : pids.first().toInt();
    }
    void Signal(int number) const {
        if (const pid_t pid = Pid(); pid > 0) {
            ::kill(pid, number);
        }
    }
    void Terminate() const { Signal(SIGTERM); }
    bool WaitForEnd(int limitMs = 20000) { return process_.waitForFinished(limitMs); }
    bool EndedCleanly() const {
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    bool EndedWith(int code) const {
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == code;
    }
    QByteArray ErrorOutput() { return ReadFile(errors_.fileName()); }

  private:
    bool wrapped_;
    QTemporaryFile errors_;
    QProcess process_;
};

// What a saver wrote on stderr beyond Qt's own notes about the environment.
inline QByteArray Complaints(Saver& saver) {
    QByteArray complaints;
    for (const QByteArray& line : saver.ErrorOutput().split('\n')) {
        if (!line.isEmpty() && !line.startsWith("QStandardPaths:")) {
            complaints += line + "\n";
        }
    }
    return complaints;
}

}  // namespace kugidama::testing
