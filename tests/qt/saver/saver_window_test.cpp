#include "qt/saver/saver_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "art/art_pictures.h"
#include "core/records/process_records.h"
#include "core/storage/data_files.h"
#include "core/storage/day_text.h"
#include "core/storage/hit_history.h"
#include "core/storage/settings_file.h"
#include "qt/display/info_panel.h"
#include "qt/platform/cursor_count.h"
#include "qt/saver/hit_line_text.h"
#include "qt/saver/hit_list_panel.h"
#include "qt/shell/locale_date_form.h"
#include "tests/odd_data_files.h"
#include "tests/qt/saver/test_application.h"

namespace kugidama {
namespace {

// 9:05:07 in the morning of a fixed day; the day before writes a different date text.
const QDateTime kNow(QDate(2024, 3, 9), QTime(9, 5, 7));

std::string DateText(const QDate& date) {
    return QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
}

// A saver run in a data directory of its own, on a 1024 x 768 screen, with a fixed seed and
// clock; errors are collected instead of shown.
class SaverRun : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::EnsureApplication();
        ASSERT_TRUE(dir_.isValid());
        qputenv("KUGIDAMA_DIR", dir_.path().toUtf8());
        DefaultSettings(stored_);
        stored_.date = DateText(kNow.date());
        // Every run starts from a process's first count, 0, whatever earlier tests left.
        while (platform::CursorDisplayCount() > 0) {
            platform::ShowCursor(false);
        }
        while (platform::CursorDisplayCount() < 0) {
            platform::ShowCursor(true);
        }
    }

    void TearDown() override {
        if (window_ && !window_->Closed()) {
            window_->close();
        }
        window_.reset();
        qunsetenv("KUGIDAMA_DIR");
    }

    // Writes `stored_` as the settings file the run finds.
    void StoreSettings() { SaveSettings(stored_, IniPath()); }

    void StoreHistory(const QByteArray& bytes) {
        QFile file(HistoryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A QString or a std::filesystem::path, as QFile takes either.
    template <typename Path>
    QByteArray ReadFile(const Path& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    Settings ReadStoredSettings() {
        Settings settings;
        LoadOrDefaultSettings(settings, IniPath());
        return settings;
    }

    // FormCreate alone, for a saver with records of its own and, when given, a clock of its own.
    std::unique_ptr<TSSaver> MakeSaver(ProcessRecords& records, std::uint32_t seed = 12345,
                                       std::function<QDateTime()> now = {}) {
        SaverOptions options;
        options.reportError = [this](const QString& text) { errors_.push_back(text); };
        options.now = now ? std::move(now) : [] { return kNow; };
        options.screenSize = QSize(1024, 768);
        options.seed = seed;
        options.frameLogPath = frameLogPath_;
        return std::make_unique<TSSaver>(records, options);
    }

    // FormCreate alone.
    TSSaver& Create() {
        window_ = MakeSaver(records_);
        return *window_;
    }

    // FormCreate and the start-up tick.
    TSSaver& Start() {
        Create();
        window_->Timer0Timer();
        return *window_;
    }

    // Ticks until `done` holds; fails the test after `limit` ticks.
    void TickUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return;
            }
            window_->Timer1Timer();
        }
        FAIL() << "condition not reached in " << limit << " ticks";
    }

    QStringList ListLines() const {
        QStringList lines;
        const QListWidget* list = window_->Panel1()->ListBox1;
        for (int i = 0; i < list->count(); ++i) {
            lines << list->item(i)->text();
        }
        return lines;
    }

    // Input as the window receives it.
    void Move(int x, int y) {
        QMouseEvent event(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &event);
    }
    void Mouse(QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &event);
    }
    void Click() {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    void DoubleClick() {
        Click();
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    void Key(int key, QWidget* target = nullptr) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target ? target : window_.get(), &event);
    }

    QTemporaryDir dir_;
    Settings stored_;
    ProcessRecords records_;
    std::unique_ptr<TSSaver> window_;
    QStringList errors_;
    QString frameLogPath_;
};

constexpr char kLineA[] =
    "\x87\x40\x87\x40\x87\x40\x81\x40    12 \x81\x40\x81\x40\x81\x40  8:00:00";
constexpr char kLineB[] =
    "\x87\x42\x87\x42\x87\x42\x81\x40     3 \x8A\x6D\x95\xCF\x92\x86  8:30:00";

TEST_F(SaverRun, NewDayResetsTheCountersAndReplacesTheHistory) {
    stored_.date = DateText(kNow.date().addDays(-1));
    stored_.dispinf = stored_.keep = stored_.kakustatus = true;
    stored_.fevercount = 4;
    stored_.hamaricount = 40;
    stored_.allcount = 400;
    StoreSettings();
    StoreHistory(QByteArray(kLineA) + "\r\n" + kLineB + "\r\n");

    TSSaver& saver = Start();
    const Settings& settings = records_.settings;
    EXPECT_EQ(settings.date, DateText(kNow.date()));
    EXPECT_EQ(settings.fevercount, 0);
    EXPECT_EQ(settings.hamaricount, 0);
    EXPECT_EQ(settings.allcount, 0);
    EXPECT_FALSE(settings.kakustatus);
    EXPECT_FALSE(saver.Engine().KakuhenMode);
    EXPECT_EQ(records_.hitHistory.count, 0);
    EXPECT_TRUE(ListLines().isEmpty());

    saver.close();
    EXPECT_EQ(ReadFile(HistoryPath()), QByteArray());
    const Settings kept = ReadStoredSettings();
    EXPECT_EQ(kept.date, DateText(kNow.date()));
    EXPECT_EQ(kept.allcount, 0);
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
}

TEST_F(SaverRun, SameDayWithCountersKeptContinuesTheDay) {
    stored_.dispinf = stored_.keep = stored_.kakustatus = true;
    stored_.speck = 7;  // a machine that hits on every spin, so a big hit comes soon
    stored_.fevercount = 2;
    stored_.hamaricount = 11;
    stored_.allcount = 30;
    StoreSettings();
    StoreHistory(QByteArray(kLineA) + "\r\n" + kLineB + "\r\n");

    TSSaver& saver = Start();
    EXPECT_TRUE(saver.Engine().KakuhenMode);
    EXPECT_EQ(records_.settings.allcount, 30);
    EXPECT_EQ(ListLines(), (QStringList{DecodeHitLine(kLineA), DecodeHitLine(kLineB)}));

    TickUntil([&] { return records_.hitHistory.count == 3; }, 5000);
    EXPECT_EQ(records_.settings.allcount, 31);
    EXPECT_EQ(records_.settings.fevercount, 3);
    // The day's count since the last hit went on from the stored 11; the hit came in the mode.
    const QString line = ListLines().value(2);
    EXPECT_EQ(line.mid(5, 5), QStringLiteral("   12")) << line.toStdString();
    EXPECT_EQ(line.mid(11, 3), QStringLiteral("確変中")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" 9:05:07"))) << line.toStdString();

    saver.close();
    const Settings kept = ReadStoredSettings();
    EXPECT_EQ(kept.allcount, 31);
    EXPECT_EQ(kept.fevercount, 3);
    const QByteArray history = ReadFile(HistoryPath());
    EXPECT_TRUE(history.startsWith(QByteArray(kLineA) + "\r\n" + kLineB + "\r\n"));
    EXPECT_EQ(history.count("\r\n"), 3);
}

// The same day, stored by a session with other language settings: the date text differs from this
// session's, but it names today in the C locale's form, so the day goes on.
TEST_F(SaverRun, SameDayStoredInTheCLocalesFormContinuesTheDay) {
    stored_.date = QLocale::c().toString(kNow.date(), QLocale::ShortFormat).toStdString();
    stored_.dispinf = true;
    stored_.fevercount = 2;
    stored_.allcount = 30;
    StoreSettings();
    StoreHistory(QByteArray(kLineA) + "\r\n");

    TSSaver& saver = Start();
    EXPECT_EQ(records_.settings.allcount, 30);
    EXPECT_EQ(records_.settings.fevercount, 2);
    EXPECT_EQ(records_.hitHistory.count, 1);
    saver.close();
    EXPECT_EQ(ReadFile(HistoryPath()), QByteArray(kLineA) + "\r\n");
    EXPECT_EQ(ReadStoredSettings().date, stored_.date);
}

TEST(DateTextNamesDay, TodayInThisLocalesOrTheCLocalesShortForm) {
    const CalendarDate day{2026, 12, 16};
    const LocaleShortDateForm us(QLocale(QLocale::English, QLocale::UnitedStates));
    const LocaleShortDateForm japan(QLocale(QLocale::Japanese, QLocale::Japan));
    const LocaleShortDateForm plain(QLocale::c());
    EXPECT_EQ(ShortDateText(day, plain), "16 Dec 2026");
    EXPECT_EQ(PlainShortDateText(day), "16 Dec 2026");
    EXPECT_EQ(PlainShortDateText(CalendarDate{2027, 1, 5}), "5 Jan 2027");
    struct Case {
        std::string stored;
        const ShortDateForm& form;
        bool today;
    };
    const Case cases[] = {
        {ShortDateText(day, us), us, true},
        {"16 Dec 2026", us, true},
        {"16 Dec 2026", japan, true},
        {ShortDateText(day, japan), japan, true},
        {"16 Dec 2026", plain, true},
        // Another locale's text is not understood: the day starts again, as it always did.
        {ShortDateText(day, japan), us, false},
        {ShortDateText(AddDays(day, -1), us), us, false},
        {"15 Dec 2026", us, false},
        {"16 Dec 2026 ", us, false},
        {"", us, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTextNamesDay(c.stored, day, c.form), c.today) << c.stored;
    }
}

// Closed before the start-up tick has read the day's files (a signal already waiting, a key
// pressed as the window comes up): the run knows nothing of the day, so it must not write over it.
TEST_F(SaverRun, ClosedBeforeTheStartUpReadTheFilesLeavesThemByteForByte) {
    // Written by hand, as no save of ours would write it: any rewrite would show.
    const QByteArray ini =
        "[KUGIDAMA-CONFIG]\r\nDigital=1\r\ndispinf=1\r\nkeep=1\r\n"
        "[KUGIDAMA-FEVER]\r\nallcount=30\r\nfevercount=12\r\ndate=" +
        QByteArray::fromStdString(DateText(kNow.date())) + "\r\n";
    QByteArray history;
    for (int i = 0; i < 12; ++i) {
        history += QByteArray(kLineA) + "\r\n";
    }
    const std::pair<const char*, std::function<void(TSSaver&)>> cases[] = {
        {"a close request", [](TSSaver& saver) { saver.close(); }},
        {"a key", [this](TSSaver&) { Key(Qt::Key_A); }},
        {"a click", [this](TSSaver&) { Click(); }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();
        StoreHistory(history);

        TSSaver& saver = Create();
        act(saver);
        ASSERT_TRUE(saver.Closed());
        // A tick that still arrives does not start the run any more.
        saver.Timer0Timer();
        EXPECT_FALSE(saver.Initialised());
        EXPECT_EQ(ReadFile(IniPath()), ini);
        EXPECT_EQ(ReadFile(HistoryPath()), history);
        window_.reset();
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
}

// A settings file that is there but cannot be read leaves the run on the defaults, which know
// nothing of the day: the history file it could not read for that must outlive the run.
TEST_F(SaverRun, UnreadableSettingsFileLeavesTheHistoryAlone) {
    const QByteArray history = QByteArray(kLineA) + "\r\n" + kLineB + "\r\n";
    for (const auto& c : testing::AllOddFiles()) {
        SCOPED_TRACE(c.name);
        if (!testing::OddFileShowsHere(c.kind) || !c.writableByTests) {
            continue;  // permissions do not refuse root; the close must not meet a real device
        }
        errors_.clear();
        stored_.dispinf = true;
        stored_.allcount = 30;
        StoreSettings();
        QByteArray ini = ReadFile(IniPath());
        ASSERT_TRUE(QFile::remove(IniPath()));
        ASSERT_TRUE(testing::PutOddFile(c.kind, IniPath(), ini.toStdString()));
        const std::string iniBefore = testing::Fingerprint(IniPath());
        StoreHistory(history);

        TSSaver& saver = Start();
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].startsWith(QStringLiteral("KUGIDAMA.INI を読み込めません (")))
            << errors_[0].toStdString();
        for (int tick = 0; tick < 100; ++tick) {
            saver.Timer1Timer();
        }
        saver.close();
        EXPECT_EQ(ReadFile(HistoryPath()), history);
        EXPECT_EQ(testing::Fingerprint(IniPath()), iniBefore);
        window_.reset();
        testing::AllowRemoval(IniPath());
        QDir(IniPath()).removeRecursively();
        QFile::remove(IniPath());
    }
}

// A history file that cannot be read is reported at the start and kept at the close; the viewer
// learns that this run's big hits could not be added to it.
TEST_F(SaverRun, UnreadableHistoryIsReportedAndNeverReplaced) {
    for (const auto& c : testing::AllOddFiles()) {
        SCOPED_TRACE(c.name);
        if (!testing::OddFileShowsHere(c.kind) || !c.writableByTests) {
            continue;  // permissions do not refuse root; the close must not meet a real device
        }
        errors_.clear();
        stored_.dispinf = true;
        stored_.speck = 7;  // a big hit on every spin
        stored_.allcount = 30;
        StoreSettings();
        ASSERT_TRUE(testing::PutOddFile(c.kind, HistoryPath(), std::string(kLineA) + "\r\n"));
        const std::string before = testing::Fingerprint(HistoryPath());

        TSSaver& saver = Start();
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].contains(QStringLiteral("KUGIDAMA.DAT を読み込めません: ")))
            << errors_[0].toStdString();
        TickUntil([&] { return records_.hitHistory.count == 1; }, 5000);
        saver.close();
        EXPECT_EQ(testing::Fingerprint(HistoryPath()), before);
        ASSERT_EQ(errors_.size(), 2);
        EXPECT_TRUE(errors_[1].contains(QStringLiteral("大当り 1 件は保存されません")))
            << errors_[1].toStdString();
        // The counters were still saved.
        EXPECT_EQ(ReadStoredSettings().allcount, records_.settings.allcount);
        window_.reset();
        testing::AllowRemoval(HistoryPath());
        QDir(HistoryPath()).removeRecursively();
        QFile::remove(HistoryPath());
    }
}

// Two savers on one day's files (one per monitor, started together), and the settings dialog
// saving a new theme while they run: every close adds its own part to what the others stored.
TEST_F(SaverRun, TwoSaversAndTheDialogLoseNothing) {
    for (const bool dialogSaves : {false, true}) {
        SCOPED_TRACE(dialogSaves ? "with the dialog's save" : "savers alone");
        stored_.dispinf = stored_.keep = true;
        stored_.speck = 7;  // a big hit on every spin
        stored_.digital = 1;
        stored_.fevercount = 2;
        stored_.hamaricount = 5;
        stored_.allcount = 30;
        StoreSettings();
        const QByteArray earlier = QByteArray(kLineA) + "\r\n" + kLineB + "\r\n";
        StoreHistory(earlier);

        ProcessRecords recordsA;
        ProcessRecords recordsB;
        std::unique_ptr<TSSaver> a = MakeSaver(recordsA, 1);
        std::unique_ptr<TSSaver> b = MakeSaver(recordsB, 2);
        a->Timer0Timer();
        b->Timer0Timer();
        ASSERT_EQ(recordsA.hitHistory.count, 2);
        ASSERT_EQ(recordsB.hitHistory.count, 2);
        for (int tick = 0; recordsA.settings.fevercount < 3 && tick < 5000; ++tick) {
            a->Timer1Timer();
        }
        for (int tick = 0; recordsB.settings.fevercount < 4 && tick < 5000; ++tick) {
            b->Timer1Timer();
        }
        ASSERT_EQ(recordsA.hitHistory.count, 3);
        ASSERT_EQ(recordsB.hitHistory.count, 4);
        const int spinsA = recordsA.settings.allcount - 30;
        const int spinsB = recordsB.settings.allcount - 30;

        if (dialogSaves) {
            // What the dialog's Apply does: the record as it loaded it, the new theme, and the
            // day's counters cleared.
            Settings dialog = ReadStoredSettings();
            dialog.digital = 3;
            dialog.kakustatus = false;
            dialog.fevercount = dialog.hamaricount = dialog.allcount = 0;
            SaveSettings(dialog, IniPath());
        }
        a->close();
        b->close();
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();

        const Settings kept = ReadStoredSettings();
        EXPECT_EQ(kept.digital, dialogSaves ? 3 : 1);
        if (dialogSaves) {
            // Each saver saved its part at its big hits, the last spin included: the dialog's
            // clearing came after all of it, and the closes had nothing left to add.
            EXPECT_EQ(kept.allcount, 0);
            EXPECT_EQ(kept.fevercount, 0);
        } else {
            EXPECT_EQ(kept.allcount, 30 + spinsA + spinsB);
            EXPECT_EQ(kept.fevercount, 2 + 1 + 2);
            // The last hit of the day was B's, and B spun to it last.
            EXPECT_EQ(kept.hamaricount, recordsB.settings.hamaricount);
        }

        // The earlier lines once, then each saver's own lines, once each.
        QByteArray expected = earlier;
        for (const ProcessRecords* records : {&recordsA, &recordsB}) {
            for (int i = 2; i < records->hitHistory.count; ++i) {
                expected += QByteArray::fromStdString(
                                records->hitHistory.lines[static_cast<std::size_t>(i)]) +
                            "\r\n";
            }
        }
        EXPECT_EQ(ReadFile(HistoryPath()), expected);
    }
}

// On a new day two savers started together both find the earlier day's list and read none of it;
// the first close replaces it with its lines, and the second adds its own to those.
TEST_F(SaverRun, TwoSaversStartingANewDayKeepEachOthersLines) {
    stored_.date = DateText(kNow.date().addDays(-1));
    stored_.dispinf = true;
    stored_.speck = 7;
    stored_.allcount = 400;
    StoreSettings();
    StoreHistory(QByteArray(kLineA) + "\r\n");

    ProcessRecords recordsA;
    ProcessRecords recordsB;
    std::unique_ptr<TSSaver> a = MakeSaver(recordsA, 1);
    std::unique_ptr<TSSaver> b = MakeSaver(recordsB, 2);
    a->Timer0Timer();
    b->Timer0Timer();
    for (int tick = 0; recordsA.hitHistory.count < 1 && tick < 5000; ++tick) {
        a->Timer1Timer();
    }
    for (int tick = 0; recordsB.hitHistory.count < 1 && tick < 5000; ++tick) {
        b->Timer1Timer();
    }
    ASSERT_EQ(recordsA.hitHistory.count, 1);
    ASSERT_EQ(recordsB.hitHistory.count, 1);
    a->close();
    b->close();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
    EXPECT_EQ(ReadFile(HistoryPath()),
              QByteArray::fromStdString(recordsA.hitHistory.lines[0]) + "\r\n" +
                  QByteArray::fromStdString(recordsB.hitHistory.lines[0]) + "\r\n");
    const Settings kept = ReadStoredSettings();
    EXPECT_EQ(kept.date, DateText(kNow.date()));
    EXPECT_EQ(kept.fevercount, 2);
    EXPECT_EQ(kept.allcount, recordsA.settings.allcount + recordsB.settings.allcount);
}

// Another saver closes while this one starts: after this one read the settings file but before its
// start-up tick read the history. The closing run's lines and counts must both stay, whatever
// the settings file said when this run read it.
TEST_F(SaverRun, ACloseBetweenAnotherRunsSettingsAndHistoryReadsLosesNothing) {
    struct Case {
        const char* name;
        std::optional<int> daysBack;  // of the stored date; none for a file with no day yet
        int earlierLines;
    };
    const Case cases[] = {
        {"a settings file with no day yet", std::nullopt, 0},
        {"yesterday's file", 1, 1},
        {"today's file with a line", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored_.date = c.daysBack ? DateText(kNow.date().addDays(-*c.daysBack)) : std::string();
        stored_.dispinf = true;
        stored_.speck = 7;  // a big hit on every spin
        stored_.fevercount = c.earlierLines;
        stored_.allcount = 10;
        StoreSettings();
        StoreHistory(c.earlierLines > 0 ? QByteArray(kLineA) + "\r\n" : QByteArray());
        const int keptLines = c.daysBack == 0 ? c.earlierLines : 0;

        ProcessRecords recordsA;
        ProcessRecords recordsB;
        std::unique_ptr<TSSaver> a = MakeSaver(recordsA, 1);
        a->Timer0Timer();
        for (int tick = 0; recordsA.settings.fevercount == keptLines && tick < 5000; ++tick) {
            a->Timer1Timer();
        }
        ASSERT_EQ(recordsA.hitHistory.count, keptLines + 1) << "A had no big hit";
        // B reads the settings file, then A closes, then B's start-up tick reads the history.
        std::unique_ptr<TSSaver> b = MakeSaver(recordsB, 2);
        a->close();
        b->Timer0Timer();
        b->close();
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();

        const QByteArray history = ReadFile(HistoryPath());
        const Settings kept = ReadStoredSettings();
        EXPECT_EQ(kept.fevercount, keptLines + 1);
        EXPECT_EQ(history.count("\r\n"), kept.fevercount) << history.toStdString();
        EXPECT_TRUE(
            history.endsWith(QByteArray::fromStdString(
                                 recordsA.hitHistory.lines[static_cast<std::size_t>(keptLines)]) +
                             "\r\n"));
    }
}

// Savers of two days share the files over midnight: one started yesterday, one today. In either
// order of their closes the files end up holding today's counters and lines alone.
TEST_F(SaverRun, ARunOfYesterdayNeverCarriesItsDayIntoToday) {
    const QDateTime yesterday = kNow.addDays(-1);
    for (const bool yesterdaysClosesFirst : {true, false}) {
        SCOPED_TRACE(yesterdaysClosesFirst ? "yesterday's run closes first"
                                           : "today's run closes first");
        stored_.date = DateText(yesterday.date());
        stored_.dispinf = stored_.keep = true;
        stored_.speck = 7;
        stored_.fevercount = 1;
        stored_.allcount = 20;
        StoreSettings();
        StoreHistory(QByteArray(kLineA) + "\r\n");

        // Yesterday's run: started before midnight, closing after it.
        QDateTime clockA = yesterday;
        ProcessRecords recordsA;
        std::unique_ptr<TSSaver> old = MakeSaver(recordsA, 1, [&clockA] { return clockA; });
        old->Timer0Timer();
        for (int tick = 0; recordsA.settings.fevercount < 3 && tick < 5000; ++tick) {
            old->Timer1Timer();
        }
        ASSERT_EQ(recordsA.hitHistory.count, 3);
        clockA = kNow;

        ProcessRecords recordsB;
        std::unique_ptr<TSSaver> today = MakeSaver(recordsB, 2);
        today->Timer0Timer();
        for (int tick = 0; recordsB.settings.fevercount < 1 && tick < 5000; ++tick) {
            today->Timer1Timer();
        }
        ASSERT_EQ(recordsB.hitHistory.count, 1);

        if (yesterdaysClosesFirst) {
            old->close();
            today->close();
        } else {
            today->close();
            old->close();
        }
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
        const Settings kept = ReadStoredSettings();
        EXPECT_EQ(kept.date, DateText(kNow.date()));
        EXPECT_EQ(kept.fevercount, 1);
        EXPECT_EQ(kept.allcount, recordsB.settings.allcount);
        EXPECT_EQ(ReadFile(HistoryPath()),
                  QByteArray::fromStdString(recordsB.hitHistory.lines[0]) + "\r\n");
    }
}

// The data folder is deleted while the saver runs. The close makes both files anew from what the
// run knows, and they stay in step: the counters read at the start and the lines read with them.
TEST_F(SaverRun, DataFolderDeletedDuringTheRunKeepsCountersAndLinesInStep) {
    stored_.dispinf = stored_.keep = true;
    stored_.speck = 7;
    stored_.fevercount = 2;
    stored_.allcount = 30;
    StoreSettings();
    const QByteArray earlier = QByteArray(kLineA) + "\r\n" + kLineB + "\r\n";
    StoreHistory(earlier);

    TSSaver& saver = Start();
    ASSERT_EQ(records_.hitHistory.count, 2);
    TickUntil([this] { return records_.hitHistory.count == 3; }, 5000);
    ASSERT_TRUE(QDir(dir_.path()).removeRecursively());
    saver.close();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();

    const Settings kept = ReadStoredSettings();
    EXPECT_EQ(kept.fevercount, 3);
    EXPECT_EQ(ReadFile(HistoryPath()),
              earlier + QByteArray::fromStdString(records_.hitHistory.lines[2]) + "\r\n");
}

TEST_F(SaverRun, KeepOffShowsOnlyThisRunsHitsButKeepsTheRest) {
    stored_.dispinf = true;
    stored_.keep = false;
    stored_.speck = 7;
    stored_.hamaricount = 11;
    stored_.allcount = 30;
    StoreSettings();
    StoreHistory(QByteArray(kLineA) + "\r\n");

    TSSaver& saver = Start();
    EXPECT_TRUE(ListLines().isEmpty());
    TickUntil([&] { return records_.hitHistory.count == 2; }, 5000);
    // This run's count, not the day's.
    ASSERT_EQ(ListLines().size(), 1);
    EXPECT_EQ(ListLines()[0].mid(5, 5), QStringLiteral("    1"));
    saver.close();
    EXPECT_EQ(ReadFile(HistoryPath()).count("\r\n"), 2);
}

TEST_F(SaverRun, FullListTakesNoMoreLinesButTheHitStillCounts) {
    stored_.speck = 7;
    stored_.allcount = 5;
    StoreSettings();
    QByteArray thousand;
    for (int i = 0; i < 1000; ++i) {
        thousand += QByteArray(kLineA) + "\r\n";
    }
    StoreHistory(thousand);

    TSSaver& saver = Start();
    TickUntil([&] { return records_.settings.fevercount == 1; }, 5000);
    EXPECT_EQ(records_.hitHistory.count, 1000);
    EXPECT_TRUE(ListLines().isEmpty());
    saver.close();
    EXPECT_EQ(ReadFile(HistoryPath()), thousand);
}

TEST_F(SaverRun, CountersOffLeavesTheSettingsFileAlone) {
    struct Case {
        const char* name;
        bool fileThere;
    };
    for (const Case& c :
         {Case{"settings file with dispinf off", true}, Case{"no settings file at all", false}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(IniPath());
        stored_.dispinf = false;
        stored_.speck = 7;
        stored_.allcount = 8;
        if (c.fileThere) {
            StoreSettings();
        }
        const QByteArray before = ReadFile(IniPath());

        TSSaver& saver = Start();
        TickUntil([&] { return records_.settings.allcount > 8; }, 5000);
        saver.close();
        EXPECT_EQ(ReadFile(IniPath()), before);
        EXPECT_TRUE(QFile::exists(HistoryPath()));
        window_.reset();
    }
}

TEST_F(SaverRun, LaysOutOnA1024By768Screen) {
    stored_.dispinf = true;
    StoreSettings();
    TSSaver& saver = Start();
    EXPECT_EQ(saver.Engine().HomeOrigin, (ScreenPoint{272, 292}));
    EXPECT_EQ(saver.Engine().DisplayOrigin, (ScreenPoint{272, 292}));
    EXPECT_EQ(saver.Panel1()->pos(), QPoint(333, 257));
    EXPECT_EQ(saver.Panel1()->size(), QSize(357, 253));
    EXPECT_FALSE(saver.Panel1()->isVisibleTo(&saver));
    EXPECT_TRUE(saver.InfoPanel()->isVisibleTo(&saver));
    // The first update already moved the information panel one pixel.
    EXPECT_EQ(saver.InfoPanel()->pos(), QPoint(1, 0));
}

// The first picture shows symbols 1, 2 and 3 of theme 1, drawn at the centre of the screen.
TEST_F(SaverRun, FirstPictureShowsOneTwoThreeAtTheCentre) {
    stored_.digital = 1;
    StoreSettings();
    TSSaver& saver = Start();
    const QImage strip = ReelStripPicture(1).convertToFormat(QImage::Format_RGB32);
    const QImage& surface = saver.Surface();
    const int reelTops[] = {198, 180, 162};  // positions of the left, middle and right reel
    const int reelLefts[] = {24, 168, 312};
    for (int reel = 0; reel < 3; ++reel) {
        const int firstStripRow = 8 * reelTops[reel] - 143;
        for (int row = 0; row < 144; ++row) {
            for (int x = 0; x < 144; x += 7) {
                ASSERT_EQ(surface.pixel(272 + reelLefts[reel] + x, 292 + 22 + row),
                          strip.pixel(x, firstStripRow + row))
                    << "reel " << reel << " row " << row << " x " << x;
            }
        }
    }
}

// Everything outside the display's rectangle stays black: the moving display leaves no trail and a
// reach's jump to the centre leaves nothing at the old place.
TEST_F(SaverRun, DisplayLeavesNoTrail) {
    stored_.speck = 7;  // every spin reaches
    StoreSettings();
    TSSaver& saver = Start();
    const auto outsideIsBlack = [&saver] {
        const QImage& surface = saver.Surface();
        const QRect display(saver.Engine().DisplayOrigin.left, saver.Engine().DisplayOrigin.top,
                            480, 184);
        for (int y = 0; y < surface.height(); y += 3) {
            for (int x = 0; x < surface.width(); x += 3) {
                if (!display.contains(x, y) && surface.pixel(x, y) != 0xFF000000u) {
                    return false;
                }
            }
        }
        return true;
    };
    for (int tick = 0; tick < 60; ++tick) {
        saver.Timer1Timer();
    }
    EXPECT_NE(saver.Engine().DisplayOrigin, saver.Engine().HomeOrigin);
    EXPECT_TRUE(outsideIsBlack()) << "after drifting";
    TickUntil([&] { return saver.Engine().DisplayPhase == DisplayPhase::dpReach; }, 2000);
    EXPECT_TRUE(outsideIsBlack()) << "after the jump to the centre";
}

// The big-hit flash blanks the display for 14 ticks of every 30 and shows the reels in between.
TEST_F(SaverRun, BigHitFlashBlanksTheDisplayOnTheWindow) {
    stored_.speck = 7;  // every spin is a big hit
    StoreSettings();
    TSSaver& saver = Start();
    const auto displayIsBlack = [&saver] {
        const QImage& surface = saver.Surface();
        const ScreenPoint origin = saver.Engine().DisplayOrigin;
        for (int y = 0; y < 184; ++y) {
            for (int x = 0; x < 480; ++x) {
                if (surface.pixel(origin.left + x, origin.top + y) != 0xFF000000u) {
                    return false;
                }
            }
        }
        return true;
    };
    // The tick that starts the flash is its first (t = 1).
    TickUntil([&] { return saver.Engine().DisplayPhase == DisplayPhase::dpFever; }, 5000);
    EXPECT_FALSE(displayIsBlack()) << "t = 1";
    for (int t = 2; t <= 16; ++t) {
        saver.Timer1Timer();
    }
    EXPECT_TRUE(displayIsBlack()) << "t = 16";
    for (int t = 17; t <= 30; ++t) {
        saver.Timer1Timer();
    }
    EXPECT_FALSE(displayIsBlack()) << "t = 30";
}

TEST_F(SaverRun, MachineTypeAndStartTimeLabels) {
    // Each caption is the run's (tests/core/saver); here the labels show what it gives.
    const std::pair<int, const char*> cases[] = {
        {3, "マシンスペック タイプＣ"},
        {7, "マシンスペック タイプＡ"},
    };
    for (const auto& [speck, caption] : cases) {
        stored_.speck = static_cast<std::uint8_t>(speck);
        StoreSettings();
        TSSaver& saver = Start();
        EXPECT_EQ(saver.Panel1()->Label1->text().toStdString(), caption) << speck;
        EXPECT_EQ(saver.Panel1()->Label2->text(), QStringLiteral("開始時刻 9:05:07"));
        saver.close();
    }
}

// The exit rule's wiring: each of the window's inputs reaches the run's handler as the viewer gives
// it, and the panel's buttons and the window's key preview are where the run expects them. The
// rule's cases, one by one, are the run's (tests/core/saver). Each step is one input; the
// expectation is what stands after it.
enum class After { kRunning, kPanelOpen, kClosed };
struct ExitStep {
    char input;  // m: move to (x, y); c: click; d: double click; k: Shift alone; t: Tab
    int x = 0;
    int y = 0;
    After after = After::kRunning;
};
struct ExitCase {
    const char* name;
    bool mousemove, mouseclick, mousedouble, keydown, checklist;
    std::vector<ExitStep> steps;
};

// Panel1 on 1024 x 768 covers x 333..690, y 257..510 (both ends inside).
const ExitCase kExitCases[] = {
    {"third move away and outside the panel ends it",
     true,
     false,
     false,
     false,
     false,
     {{'m', 5, 5}, {'m', 6, 5}, {'m', 500, 400}, {'m', 7, 5, After::kClosed}}},
    {"click ends it", false, true, false, false, false, {{'c', 0, 0, After::kClosed}}},
    {"double click ends it", false, false, true, false, false, {{'d', 0, 0, After::kClosed}}},
    {"Shift alone ends it", false, false, false, true, false, {{'k', 0, 0, After::kClosed}}},
    {"Tab ends it too", false, false, false, true, false, {{'t', 0, 0, After::kClosed}}},
    {"while the panel is open the window ignores input",
     true,
     true,
     true,
     true,
     true,
     {{'k', 0, 0, After::kPanelOpen},
      {'c', 0, 0, After::kPanelOpen},
      {'d', 0, 0, After::kPanelOpen},
      {'m', 9, 9, After::kPanelOpen},
      {'k', 0, 0, After::kPanelOpen}}},
};

TEST_F(SaverRun, ExitRule) {
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(c.name);
        stored_.mousemove = c.mousemove;
        stored_.mouseclick = c.mouseclick;
        stored_.mousedouble = c.mousedouble;
        stored_.keydown = c.keydown;
        stored_.checklist = c.checklist;
        StoreSettings();
        TSSaver& saver = Start();
        int index = 0;
        for (const ExitStep& step : c.steps) {
            switch (step.input) {
                case 'm':
                    Move(step.x, step.y);
                    break;
                case 'c':
                    Click();
                    break;
                case 'd':
                    DoubleClick();
                    break;
                case 'k':
                    Key(Qt::Key_Shift);
                    break;
                case 't':
                    Key(Qt::Key_Tab);
                    break;
            }
            const After now = saver.Closed()                        ? After::kClosed
                              : saver.Panel1()->isVisibleTo(&saver) ? After::kPanelOpen
                                                                    : After::kRunning;
            EXPECT_EQ(now, step.after) << "after step " << index;
            ++index;
        }
        if (!saver.Closed()) {
            saver.close();
        }
        window_.reset();
    }
}

TEST_F(SaverRun, PanelShowsThePointerAndContinueHidesItAgain) {
    stored_.checklist = true;
    StoreSettings();
    const int countAtStart = 0;
    TSSaver& saver = Start();
    EXPECT_EQ(platform::CursorDisplayCount(), countAtStart - 1);
    EXPECT_EQ(saver.cursor().shape(), Qt::BlankCursor);

    Key(Qt::Key_Control);
    ASSERT_TRUE(saver.Panel1()->isVisibleTo(&saver));
    EXPECT_EQ(platform::CursorDisplayCount(), countAtStart);
    EXPECT_NE(saver.cursor().shape(), Qt::BlankCursor);

    saver.Panel1()->Button2->click();
    EXPECT_FALSE(saver.Panel1()->isVisibleTo(&saver));
    EXPECT_EQ(platform::CursorDisplayCount(), countAtStart - 1);
    EXPECT_EQ(saver.cursor().shape(), Qt::BlankCursor);

    Key(Qt::Key_Control);
    saver.Panel1()->Button1->click();
    EXPECT_TRUE(saver.Closed());
    EXPECT_GE(platform::CursorDisplayCount(), 0);
}

TEST_F(SaverRun, EnterOnThePanelEnds) {
    stored_.checklist = true;
    StoreSettings();
    TSSaver& saver = Start();
    Key(Qt::Key_A);
    ASSERT_TRUE(saver.Panel1()->isVisibleTo(&saver));
    // Enter on the list (or anywhere on the panel that is not 継続) presses 終了.
    Key(Qt::Key_Return, saver.Panel1()->ListBox1);
    EXPECT_TRUE(saver.Closed());
}

TEST_F(SaverRun, ClosesOnceAndTicksAfterwardsDoNothing) {
    stored_.dispinf = true;
    StoreSettings();
    TSSaver& saver = Start();
    saver.Timer1Timer();
    saver.close();
    ASSERT_TRUE(saver.Closed());
    const EngineState state = saver.Engine();
    QFile::remove(IniPath());
    QFile::remove(HistoryPath());

    saver.close();
    saver.Timer1Timer();
    Key(Qt::Key_Shift);
    EXPECT_EQ(saver.Engine(), state);
    EXPECT_FALSE(QFile::exists(IniPath()));
    EXPECT_FALSE(QFile::exists(HistoryPath()));
}

TEST_F(SaverRun, WriteErrorsAtTheCloseAreShownAndTheWindowCloses) {
    stored_.dispinf = true;
    StoreSettings();
    TSSaver& saver = Start();
    // A directory where the history file should go cannot be replaced by a file.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(kHistoryFileName));
    records_.settings.allcount = 77;
    saver.close();
    EXPECT_TRUE(saver.Closed());
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains(kHistoryFileName)) << errors_[0].toStdString();
    // The other file was still written.
    EXPECT_EQ(ReadStoredSettings().allcount, 77);
    EXPECT_GE(platform::CursorDisplayCount(), 0);
}

// A measured run: the start-up picture and every tick, in order, reach the file at the close; a
// file that cannot be written is reported and costs the other files nothing.
TEST_F(SaverRun, FrameLogHoldsTheFirstPictureAndEveryTick) {
    frameLogPath_ = dir_.filePath("frames.log");
    TSSaver& saver = Start();
    for (int tick = 0; tick < 3; ++tick) {
        saver.Timer1Timer();
    }
    saver.close();
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join("; ").toStdString();
    const QList<QByteArray> lines = ReadFile(frameLogPath_).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 4) << ReadFile(frameLogPath_).toStdString();
    qlonglong previous = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(' ');
        ASSERT_EQ(fields.size(), 2) << lines[i].toStdString();
        EXPECT_EQ(fields[0], i == 0 ? "first" : "tick") << i;
        bool number = false;
        const qlonglong microseconds = fields[1].toLongLong(&number);
        EXPECT_TRUE(number && microseconds >= previous) << lines[i].toStdString();
        previous = microseconds;
    }
}

TEST_F(SaverRun, SoundThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    stored_.sound = stored_.soundreach = stored_.soundfever = true;
    StoreSettings();
    QFile reach(ReachSoundPath());
    ASSERT_TRUE(reach.open(QIODevice::WriteOnly));
    reach.write("not a sound");
    reach.close();
    QFile fever(FeverSoundPath());
    ASSERT_TRUE(fever.open(QIODevice::WriteOnly));
    fever.close();

    TSSaver& saver = Start();
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_[0].contains("KUGIDAMA_REACH.WAV")) << errors_[0].toStdString();
    EXPECT_FALSE(saver.Sounds().Ready(SaverSound::kReach));
    EXPECT_FALSE(saver.Sounds().Ready(SaverSound::kFever));
    EXPECT_TRUE(saver.Initialised());
}

}  // namespace
}  // namespace kugidama
