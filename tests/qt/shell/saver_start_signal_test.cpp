// The real program, ended by a signal that is already waiting when it starts: the screen-saver host
// gave up on it at once. Whether or not its start-up tick came first, nothing of the day may be
// lost: the history's lines and the day's counters stay as they were.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "core/storage/ini_text.h"
#include "tests/file_bytes.h"
#include "tests/program_run.h"

namespace kugidama {
namespace {

using testing::ReadFile;
using testing::WriteFile;

TEST(SaverStartSignal, SignalWaitingAtTheStartLosesNothingOfTheDay) {
    QTemporaryDir dataDir;
    ASSERT_TRUE(dataDir.isValid());
    const QString iniPath = dataDir.filePath("KUGIDAMA.INI");
    const QString historyPath = dataDir.filePath("KUGIDAMA.DAT");
    // Today, as the program writes it: should its start-up tick come first after all, the run
    // reads the day and writes the same day back.
    const QByteArray today =
        QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toUtf8();
    const QByteArray ini =
        "[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\n[KUGIDAMA-FEVER]\r\nallcount=40\r\n"
        "fevercount=12\r\ndate=" +
        today + "\r\n";
    QByteArray history;
    for (int i = 0; i < 12; ++i) {
        history += "\x87\x40\x87\x40\x87\x40\x81\x40    12 \x81\x40\x81\x40\x81\x40  8:00:00\r\n";
    }
    WriteFile(iniPath, ini);
    WriteFile(historyPath, history);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KUGIDAMA_DIR", dataDir.path());
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        // Held and already raised before the program runs its first line: it is waiting for the
        // program the moment the program looks.
        const testing::ProgramRun saver = testing::RunProgram(
            QStringLiteral(KUGIDAMA_EXECUTABLE), {"/s"},
            testing::ProgramOptions().Environment(environment).Prepare([signalNumber] {
                sigset_t held;
                sigemptyset(&held);
                sigaddset(&held, signalNumber);
                ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
                ::raise(signalNumber);
            }));
        ASSERT_TRUE(saver.finished);
        EXPECT_EQ(saver.status, QProcess::NormalExit) << saver.errors.constData();
        EXPECT_EQ(saver.code, 0);
        EXPECT_EQ(ReadFile(historyPath), history);
        const QByteArray kept = ReadFile(iniPath);
        const IniText text(
            std::string_view(kept.constData(), static_cast<std::size_t>(kept.size())));
        EXPECT_EQ(text.ReadInteger("KUGIDAMA-FEVER", "allcount", -1), 40) << kept.constData();
        EXPECT_EQ(text.ReadInteger("KUGIDAMA-FEVER", "fevercount", -1), 12) << kept.constData();
        EXPECT_EQ(text.ReadString("KUGIDAMA-FEVER", "date", ""), today.toStdString());
    }
}

}  // namespace
}  // namespace kugidama
