// Many real saver processes on one data folder, as a desk of monitors or a host restarting its
// savers has them: a close that lands while another saver starts, a herd of savers ended by one
// signal together, and savers of two days over midnight. Whatever the order, the day's counters and
// its big-hit list stay in step, and nothing of one day is carried into another.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <cstring>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "core/storage/days_file.h"
#include "core/storage/ini_text.h"
#include "tests/file_bytes.h"
#include "tests/program_run.h"
#include "tests/qt/saver/saver_process.h"

namespace kugidama {
namespace {

using testing::Complaints;
using testing::DataFolder;
using testing::DateText;
using testing::kHitLine;
using testing::ReadFile;
using testing::Saver;
using testing::WriteFile;

// Saver A started a new day and has had a big hit; saver B is started, and A is ended a moment
// later, before or after B has read the day's files. A's hit is in the list and in the counters
// after both closes, for every delay.
TEST(SharedDay, ACloseWhileAnotherSaverStartsLosesNoLine) {
    // Type X with this seed has its first big hit at the 543rd tick (under 11 s).
    const QByteArray quickHit = "speck=9\r\n";
    const std::uint32_t seedA = 129;
    const int delaysMs[] = {0, 20, 40, 80, 160};
    std::vector<std::unique_ptr<DataFolder>> folders;
    std::vector<std::unique_ptr<Saver>> savers;
    const QByteArray yesterday = DateText(QDate::currentDate().addDays(-1));
    for (std::size_t i = 0; i < std::size(delaysMs); ++i) {
        folders.push_back(std::make_unique<DataFolder>());
        folders.back()->Store(quickHit, yesterday, 0, 300);
        savers.push_back(std::make_unique<Saver>(*folders.back(), seedA));
    }
    // Long enough for the hit on a busy machine, where ticks may come late.
    QThread::msleep(16000);

    for (std::size_t i = 0; i < std::size(delaysMs); ++i) {
        SCOPED_TRACE("A ended " + std::to_string(delaysMs[i]) + " ms after B was started");
        Saver& a = *savers[i];
        ASSERT_TRUE(a.Running());
        Saver b(*folders[i], 1);
        QThread::msleep(static_cast<unsigned long>(delaysMs[i]));
        a.Terminate();
        ASSERT_TRUE(a.WaitForEnd());
        EXPECT_TRUE(a.EndedCleanly());
        ASSERT_GE(folders[i]->Fevercount(), 1) << "A had no big hit to save";
        // B plays a little, then ends too.
        QThread::msleep(1500);
        b.Terminate();
        ASSERT_TRUE(b.WaitForEnd());
        EXPECT_TRUE(b.EndedCleanly());
        EXPECT_EQ(Complaints(a) + Complaints(b), QByteArray());

        EXPECT_EQ(folders[i]->Date(), DateText(QDate::currentDate()).toStdString());
        EXPECT_GE(folders[i]->Fevercount(), 1);
        EXPECT_EQ(folders[i]->HistoryLines(), folders[i]->Fevercount())
            << folders[i]->History().toStdString();
    }
}

// One saver per monitor, all ended by one signal at the same moment. Each waits its turn for the
// lock for no more than the few milliseconds the others hold it: none gives up, every count and
// line the day had stays, and the herd is gone soon after the signal.
TEST(SharedDay, AHerdOfSaversEndedTogetherSavesEveryRun) {
    for (const int count : {8, 16}) {
        SCOPED_TRACE(std::to_string(count) + " savers");
        DataFolder data;
        data.Store("speck=1\r\n", DateText(QDate::currentDate()), 3, 100);
        std::vector<std::unique_ptr<Saver>> savers;
        for (int i = 0; i < count; ++i) {
            savers.push_back(std::make_unique<Saver>(data, static_cast<std::uint32_t>(i + 1)));
        }
        // Every one up and past its start-up, on a busy machine too.
        QThread::msleep(static_cast<unsigned long>(3000 + 250 * count));
        for (auto& saver : savers) {
            ASSERT_TRUE(saver->Running()) << saver->ErrorOutput().toStdString();
        }
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        for (auto& saver : savers) {
            saver->Terminate();
        }
        for (auto& saver : savers) {
            ASSERT_TRUE(saver->WaitForEnd());
        }
        RecordProperty("ms_until_all_" + std::to_string(count) + "_ended",
                       static_cast<int>(sinceSignal.elapsed()));
        QByteArray complaints;
        for (auto& saver : savers) {
            EXPECT_TRUE(saver->EndedCleanly());
            complaints += Complaints(*saver);
        }
        EXPECT_EQ(complaints, QByteArray());
        EXPECT_GE(data.Allcount(), 100);
        EXPECT_GE(data.Fevercount(), 3);
        EXPECT_EQ(data.HistoryLines(), data.Fevercount());
        EXPECT_TRUE(data.History().startsWith(QByteArray(kHitLine).repeated(3)));
        const QStringList left =
            QDir(data.Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, (QStringList{"KUGIDAMA.DAT", "KUGIDAMA.INI", "KUGIDAMA_DAYS.CSV"}))
            << "a lock file was left";
        // The day's row adds up every saver's part, as the counters do.
        const DaysRead days = ReadDaysFile((data.Path() + "/KUGIDAMA_DAYS.CSV").toStdString());
        ASSERT_EQ(days.outcome, DaysRead::Outcome::kRead) << days.message;
        ASSERT_EQ(days.rows.size(), 1u);
        EXPECT_EQ(days.rows[0].bigHits, data.Fevercount());
        EXPECT_EQ(days.rows[0].spins, data.Allcount());
    }
}

// Over midnight, with the clock set by libfaketime: saver A started on 16 Dec, on a day with four
// big hits; saver B started on 17 Dec and began a new day. In either order of their closes the
// files end up holding 17 Dec alone: no line or count of the 16th in the list of the 17th, and
// no 17th replaced by the 16th.
TEST(SharedDay, SaversOfTwoDaysOverMidnightKeepTheirDaysApart) {
    const QString faketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    if (!QFile::exists(faketime)) {
        GTEST_SKIP() << "libfaketime is not installed";
    }
    const auto clockFrom = [&faketime](const char* start) {
        return QStringList{"LD_PRELOAD=" + faketime, QString("FAKETIME=@") + start,
                           // Only the calendar moves; the timers keep the real pace.
                           "FAKETIME_DONT_FAKE_MONOTONIC=1",
                           // The sanitizer runtime need not be the first library loaded here.
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    };
    const QDate day16(2026, 12, 16);
    const QDate day17(2026, 12, 17);
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "16 Dec's saver closes first"
                                      : "17 Dec's saver closes first");
        DataFolder data;
        data.Store("speck=1\r\n", DateText(day16), 4, 400);

        // A's start-up comes within a second or two, still on the 16th; its close is on the 17th.
        Saver a(data, 1, clockFrom("2026-12-16 23:59:57"));
        QThread::msleep(2000);
        Saver b(data, 2, clockFrom("2026-12-17 00:00:30"));
        QThread::msleep(2500);
        ASSERT_TRUE(a.Running());
        ASSERT_TRUE(b.Running());
        Saver& first = firstClosesFirst ? a : b;
        Saver& second = firstClosesFirst ? b : a;
        first.Terminate();
        ASSERT_TRUE(first.WaitForEnd());
        second.Terminate();
        ASSERT_TRUE(second.WaitForEnd());
        EXPECT_TRUE(a.EndedCleanly());
        EXPECT_TRUE(b.EndedCleanly());
        EXPECT_EQ(Complaints(a) + Complaints(b), QByteArray());

        EXPECT_EQ(data.Date(), DateText(day17).toStdString());
        EXPECT_EQ(data.HistoryLines(), data.Fevercount()) << data.History().toStdString();
        EXPECT_LT(data.Fevercount(), 4) << "the 16th's hits were carried into the 17th";
        EXPECT_LT(data.Allcount(), 400) << "the 16th's spins were carried into the 17th";
        // The 16th's row, when A wrote one, is the 16th's, and the 17th's follows it.
        const DaysRead days = ReadDaysFile((data.Path() + "/KUGIDAMA_DAYS.CSV").toStdString());
        ASSERT_EQ(days.outcome, DaysRead::Outcome::kRead) << days.message;
        ASSERT_FALSE(days.rows.empty());
        EXPECT_EQ(days.rows.back().date, (CalendarDate{2026, 12, 17}));
        EXPECT_EQ(days.rows.back().bigHits, data.Fevercount());
        EXPECT_EQ(days.rows.back().spins, data.Allcount());
    }
}

// The disk is full when the saver closes. The files stay as they were, and the viewer is told the
// cause, not only that something could not be locked or written.
TEST(SharedDay, AFullDiskIsReportedWithItsCause) {
    DataFolder data;
    const QString mountPoint = data.Path() + "/full";
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (!testing::RunProgram("mount", {"-t", "tmpfs", "-o", "size=128k", "tmpfs", mountPoint},
                             testing::ProgramOptions().LimitMs(10000))
             .EndedWith(0)) {
        GTEST_SKIP() << "no small file system can be mounted here (needs root)";
    }
    struct Unmount {
        QString at;
        ~Unmount() { QProcess::execute("umount", {"-l", at}); }
    } unmount{mountPoint};

    const QByteArray ini =
        "[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\nkeep=1\r\n"
        "[KUGIDAMA-FEVER]\r\nfevercount=2\r\nallcount=30\r\ndate=" +
        DateText(QDate::currentDate()) + "\r\n";
    const QByteArray history = QByteArray(kHitLine).repeated(2);
    WriteFile(mountPoint + "/KUGIDAMA.INI", ini);
    WriteFile(mountPoint + "/KUGIDAMA.DAT", history);
    {
        // Whatever room is left goes to a filler.
        QFile filler(mountPoint + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }

    Saver saver(mountPoint, 1);
    QThread::msleep(3000);
    ASSERT_TRUE(saver.Running());
    saver.Terminate();
    ASSERT_TRUE(saver.WaitForEnd());
    const QByteArray complaints = Complaints(saver);
    EXPECT_TRUE(complaints.contains("KUGIDAMA.INI に書き込めません")) << complaints.toStdString();
    EXPECT_TRUE(complaints.contains(std::strerror(ENOSPC))) << complaints.toStdString();
    EXPECT_FALSE(complaints.contains("ロックできません")) << complaints.toStdString();
    EXPECT_EQ(ReadFile(mountPoint + "/KUGIDAMA.INI"), ini);
    EXPECT_EQ(ReadFile(mountPoint + "/KUGIDAMA.DAT"), history);
}

}  // namespace
}  // namespace kugidama
