// Real saver processes ended the hard ways: a logout's burst of signals, an X server that no longer
// answers, a kill in the middle of a save, a lock held by another process, a data folder that
// cannot be made, and many savers starting at once on one X server. Whatever happens, the day's
// counters and its big-hit list stay in step, nothing half-written is left behind, and the exit
// status tells whether the day was saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/storage/days_file.h"
#include "tests/program_run.h"
#include "tests/qt/saver/saver_process.h"
#include "tests/qt/saver/virtual_x_server.h"

namespace kugidama {
namespace {

using testing::Complaints;
using testing::DataFolder;
using testing::DateText;
using testing::Saver;
using testing::SaverStart;
using testing::WaitFor;

const QStringList kDayFiles{"KUGIDAMA.DAT", "KUGIDAMA.INI", "KUGIDAMA_DAYS.CSV"};

// Yesterday's day with three big hits: a run that saves starts today anew, so a saved close is
// told by today's date in the file (and an empty list beside it).
void StoreYesterday(DataFolder& data) {
    data.Store("speck=1\r\n", DateText(QDate::currentDate().addDays(-1)), 3, 100);
}

void ExpectTodaySavedInStep(const DataFolder& data) {
    EXPECT_EQ(data.Date(), DateText(QDate::currentDate()).toStdString()) << "the day was not saved";
    EXPECT_EQ(data.HistoryLines(), data.Fevercount()) << data.History().toStdString();
    EXPECT_EQ(data.Names(), kDayFiles) << "something half-written or the lock was left";
}

// A program run under strace with system calls held up or refused (`injections`, strace's -e
// inject= values); nothing of strace's own output.
QStringList UnderStrace(const QStringList& calls, const QStringList& injections) {
    QStringList wrapper{"strace",    "-f", "--seccomp-bpf",           "-qq", "-o",
                        "/dev/null", "-e", "trace=" + calls.join(',')};
    for (const QString& injection : injections) {
        wrapper << "-e"
                << "inject=" + injection;
    }
    return wrapper;
}

bool StraceInstalled() {
    return testing::Installed("strace");
}

// systemd-logind ends a session with SIGTERM and SIGHUP at once; a host may send a burst of
// SIGTERMs. A signal that comes while the close is saving waits for the save; one that comes
// before the close has begun saves the day itself before it ends the process. Either way the day
// is saved whole, and neither a new file nor the lock is left.
TEST(SaverEnd, ABurstOfSignalsNeverCutsTheSaveShort) {
    struct Case {
        const char* name;
        std::vector<int> sent;
        unsigned gapMicroseconds;
        bool slowSave;  // each rename of the save held up 0.3 s, so the later signals land in it
    };
    const std::vector<Case> cases{
        {"SIGTERM then SIGHUP at once", {SIGTERM, SIGHUP}, 0, false},
        {"SIGHUP then SIGTERM at once", {SIGHUP, SIGTERM}, 0, false},
        {"five SIGTERMs 0.5 ms apart", {SIGTERM, SIGTERM, SIGTERM, SIGTERM, SIGTERM}, 500, false},
        {"SIGTERM, then SIGHUP while the close saves", {SIGTERM, SIGHUP}, 150000, true},
    };
    std::vector<std::unique_ptr<DataFolder>> folders;
    std::vector<std::unique_ptr<Saver>> savers;
    for (const Case& c : cases) {
        if (c.slowSave && !StraceInstalled()) {
            GTEST_SKIP() << "strace is not installed";
        }
        folders.push_back(std::make_unique<DataFolder>());
        StoreYesterday(*folders.back());
        SaverStart start;
        if (c.slowSave) {
            start.wrapper = UnderStrace({"rename"}, {"rename:delay_exit=300000"});
        }
        savers.push_back(std::make_unique<Saver>(folders.back()->Path(), 7, start));
    }
    // Every one past its start-up, on a busy machine too.
    QThread::msleep(4000);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Saver& saver = *savers[i];
        ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().toStdString();
        const pid_t pid = saver.Pid();
        ASSERT_GT(pid, 0);
        for (const int number : cases[i].sent) {
            ::kill(pid, number);
            ::usleep(cases[i].gapMicroseconds);
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(savers[i]->WaitForEnd());
        EXPECT_EQ(Complaints(*savers[i]), QByteArray());
        ExpectTodaySavedInStep(*folders[i]);
    }
}

// An X server that stops answering (suspended, hung: here stopped with SIGSTOP) holds the saver's
// UI thread in its next call to it. A termination request still saves the day, which needs no X
// server, and ends the process while the server stays stopped.
TEST(SaverEnd, AFrozenXServerHoldsOffNeitherTheSaveNorTheEnd) {
    QProcess server;
    const std::optional<QString> display =
        testing::StartVirtualXServer(server, {"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(display) << "Xvfb did not start";
    const auto serverPid = static_cast<pid_t>(server.processId());
    struct EndServer {
        QProcess& server;
        pid_t pid;
        ~EndServer() {
            ::kill(pid, SIGCONT);
            server.terminate();
            server.waitForFinished(5000);
        }
    } endServer{server, serverPid};

    DataFolder data;
    StoreYesterday(data);
    Saver saver(data.Path(), 7, SaverStart{{}, {}, *display});
    QThread::msleep(4000);
    ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().toStdString();
    ::kill(serverPid, SIGSTOP);
    // The saver goes on drawing until the connection no longer takes its pictures.
    QThread::msleep(1500);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    saver.Terminate();
    ASSERT_TRUE(saver.WaitForEnd(5000)) << "still running with the X server stopped";
    RecordProperty("ms_from_signal_to_end", static_cast<int>(sinceSignal.elapsed()));
    EXPECT_TRUE(saver.EndedCleanly());
    ExpectTodaySavedInStep(data);
}

// A saver killed at any moment of a save (here the save of its first big hit, held up with strace
// after the Nth rename: the save's record of what it writes, the settings file, the big-hit list,
// the days file),
// or killed after that save, leaves files that the next start finds in step: counted hits and
// listed lines agree. The new files the killed process left are cleared by the next save.
TEST(SaverEnd, AKillDuringASaveLeavesTheNextStartInStep) {
    if (!StraceInstalled()) {
        GTEST_SKIP() << "strace is not installed";
    }
    // Type X with this seed has its first big hit at the 543rd tick (under 11 s): that hit is
    // saved at once, and the kill comes in the middle of that save.
    const QByteArray quickHit = "speck=9\r\n";
    const std::uint32_t seed = 129;
    const int heldRenames[] = {1, 2, 3, 4, 0};  // 0: none held; killed after the save
    std::vector<std::unique_ptr<DataFolder>> folders;
    std::vector<std::unique_ptr<Saver>> savers;
    for (const int held : heldRenames) {
        folders.push_back(std::make_unique<DataFolder>());
        folders.back()->Store(quickHit, DateText(QDate::currentDate().addDays(-1)), 0, 300);
        SaverStart start;
        start.wrapper =
            held > 0
                ? UnderStrace({"rename"}, {QString("rename:delay_exit=5000000:when=%1").arg(held)})
                : QStringList{};
        savers.push_back(std::make_unique<Saver>(folders.back()->Path(), seed, start));
    }
    // Each is killed a second after its save came to the held rename (the renames before it are
    // quick; the held one holds for seconds), or at once after its save when none is held.
    const auto saving = [&](std::size_t i) {
        return heldRenames[i] > 0 ? QFile::exists(folders[i]->Path() + "/KUGIDAMA.SAVING")
                                  : folders[i]->Fevercount() == 1;
    };
    std::vector<qint64> seenAt(savers.size(), -1);
    std::vector<bool> killed(savers.size(), false);
    QElapsedTimer clock;
    clock.start();
    // Long enough for the hit on a busy machine, where ticks may come late.
    WaitFor(
        [&] {
            bool all = true;
            for (std::size_t i = 0; i < savers.size(); ++i) {
                if (killed[i]) {
                    continue;
                }
                if (seenAt[i] < 0 && saving(i)) {
                    seenAt[i] = clock.elapsed();
                }
                if (seenAt[i] >= 0 && clock.elapsed() - seenAt[i] >= (heldRenames[i] ? 1000 : 0)) {
                    savers[i]->Signal(SIGKILL);
                    killed[i] = true;
                }
                all = all && killed[i];
            }
            return all;
        },
        60000);
    for (std::size_t i = 0; i < savers.size(); ++i) {
        const int held = heldRenames[i];
        SCOPED_TRACE(held > 0 ? "killed after rename " + std::to_string(held)
                              : std::string("killed after the hit's save"));
        DataFolder& data = *folders[i];
        Saver& saver = *savers[i];
        ASSERT_TRUE(killed[i]) << "no save of the big hit came: "
                               << data.Names().join(' ').toStdString();
        ASSERT_TRUE(saver.WaitForEnd());
        if (held > 0) {
            EXPECT_TRUE(data.Names().contains("KUGIDAMA.SAVING")) << "the kill came too late";
        }

        // The next start finishes what was cut off before it reads the day.
        Saver next(data, 1);
        ASSERT_TRUE(
            WaitFor([&] { return !QFile::exists(data.Path() + "/KUGIDAMA.SAVING"); }, 10000));
        EXPECT_EQ(data.Fevercount(), 1);
        EXPECT_EQ(data.HistoryLines(), 1) << data.History().toStdString();
        const DaysRead days = ReadDaysFile((data.Path() + "/KUGIDAMA_DAYS.CSV").toStdString());
        ASSERT_EQ(days.outcome, DaysRead::Outcome::kRead) << days.message;
        ASSERT_FALSE(days.rows.empty());
        EXPECT_EQ(days.rows.back().bigHits, 1);
        QThread::msleep(1500);
        next.Terminate();
        ASSERT_TRUE(next.WaitForEnd());
        EXPECT_TRUE(next.EndedCleanly());
        EXPECT_EQ(data.HistoryLines(), data.Fevercount());
        EXPECT_GE(data.Fevercount(), 1);
        EXPECT_EQ(data.Names(), kDayFiles);
    }
}

// A close that cannot save ends with a failure and says why: here another process holds the lock
// longer than a save waits for it.
TEST(SaverEnd, ACloseThatCannotSaveEndsWithAFailure) {
    DataFolder data;
    StoreYesterday(data);
    const QByteArray iniBefore = testing::ReadFile(data.IniPath());
    const QByteArray lockPath = QFile::encodeName(data.Path() + "/KUGIDAMA.INI.lock");
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};

    Saver saver(data, 7);
    QThread::msleep(3000);
    ASSERT_TRUE(saver.Running()) << saver.ErrorOutput().toStdString();
    saver.Terminate();
    ASSERT_TRUE(saver.WaitForEnd(30000));
    EXPECT_TRUE(saver.EndedWith(1));
    EXPECT_TRUE(Complaints(saver).contains("KUGIDAMA.INI に書き込めません"))
        << Complaints(saver).toStdString();
    EXPECT_EQ(testing::ReadFile(data.IniPath()), iniBefore);
}

// A data folder that cannot be made (a file stands on its way) stops the start with a failure and
// the reason, before a whole session is played that could never be saved.
TEST(SaverEnd, ADataFolderThatCannotBeMadeStopsTheStart) {
    DataFolder data;
    testing::WriteFile(data.Path() + "/file", "x");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KUGIDAMA_DIR", data.Path() + "/file/sub");
    const testing::ProgramRun run =
        testing::RunProgram(KUGIDAMA_PROGRAM, {"/s"},
                            testing::ProgramOptions().Environment(environment).LimitMs(15000));
    ASSERT_TRUE(run.finished) << "the saver ran on";
    EXPECT_TRUE(run.EndedWith(1));
    EXPECT_TRUE(run.errors.contains("cannot be made")) << run.errors.toStdString();
}

// Eight savers started in the same instant on one X server (one per monitor) all start. A server
// that refuses a connection for a moment (refusals made here by strace) is asked again; one that
// refuses Qt's own connection after the first check ends the start with the reason and status 1,
// never an abort.
TEST(SaverEnd, SaversStartingTogetherOnOneXServerStartOrSayWhy) {
    QProcess server;
    const std::optional<QString> display =
        testing::StartVirtualXServer(server, {"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(display) << "Xvfb did not start";
    struct EndServer {
        QProcess& server;
        ~EndServer() {
            server.terminate();
            server.waitForFinished(5000);
        }
    } endServer{server};

    DataFolder data;
    data.Store("speck=1\r\n", DateText(QDate::currentDate()), 0, 10);
    std::vector<std::unique_ptr<Saver>> herd;
    for (int i = 0; i < 8; ++i) {
        herd.push_back(std::make_unique<Saver>(data.Path(), static_cast<std::uint32_t>(i + 1),
                                               SaverStart{{}, {}, *display}));
    }
    std::unique_ptr<Saver> refusedTwice;
    if (StraceInstalled()) {
        refusedTwice = std::make_unique<Saver>(
            data.Path(), 9,
            SaverStart{
                {}, UnderStrace({"connect"}, {"connect:error=ECONNREFUSED:when=1..3"}), *display});
    }
    QThread::msleep(5000);
    for (auto& saver : herd) {
        EXPECT_TRUE(saver->Running()) << saver->ErrorOutput().toStdString();
    }
    if (refusedTwice) {
        EXPECT_TRUE(refusedTwice->Running()) << refusedTwice->ErrorOutput().toStdString();
        refusedTwice->Terminate();
        EXPECT_TRUE(refusedTwice->WaitForEnd());
        EXPECT_TRUE(refusedTwice->EndedCleanly()) << refusedTwice->ErrorOutput().toStdString();
    }
    for (auto& saver : herd) {
        saver->Terminate();
    }
    for (auto& saver : herd) {
        ASSERT_TRUE(saver->WaitForEnd());
        EXPECT_TRUE(saver->EndedCleanly()) << saver->ErrorOutput().toStdString();
    }

    if (!StraceInstalled()) {
        GTEST_SKIP() << "strace is not installed";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", *display);
    environment.insert("KUGIDAMA_DIR", data.Path());
    const QStringList wrapper = UnderStrace({"connect"}, {"connect:error=ECONNREFUSED:when=2+"});
    const testing::ProgramRun refused =
        testing::RunProgram(wrapper.first(), wrapper.mid(1) + QStringList{KUGIDAMA_PROGRAM, "/s"},
                            testing::ProgramOptions().Environment(environment).LimitMs(20000));
    ASSERT_TRUE(refused.finished);
    EXPECT_TRUE(refused.EndedWith(1)) << refused.errors.toStdString();
    EXPECT_TRUE(refused.errors.contains("the X display could not be opened"))
        << refused.errors.toStdString();
}

}  // namespace
}  // namespace kugidama
