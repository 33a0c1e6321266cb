/*
 * Checks how one save of a run is merged into the per-day rows of the days file, first in memory
 * and then on disk. The table tests hand MergeSaveIntoDays a DaySave built from three counter
 * states (at the start, at the end, and as stored) and compare the day's last row. The DaysOnDisk
 * tests go through whole closes: load the settings and history, play, save, then read the three
 * files back. Settings counters can be reset or come from several savers, while the row has to
 * keep the day's total, so most checks set one against the other. The process tests need fork and
 * are left out on Windows.
 */
#include "core/storage/days_merge.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "core/storage/day_text.h"
#include "core/storage/hit_history.h"
#include "core/storage/ini_file.h"
#include "core/storage/run_merge.h"
#include "core/storage/settings_file.h"
#include "tests/temporary_folder.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kugidama {
namespace {

// An early January date makes the steps back cross a year's end: 40 days before it is 23 November
// 2026.
const CalendarDate kDay{2027, 1, 2};

// Fixes the wording of dates, so that the date stored in a settings file and the text it is
// compared with come from the same form.
struct PlainDateForm : ShortDateForm {
    std::string Text(const CalendarDate& day) const override { return PlainShortDateText(day); }
};
const PlainDateForm kDateForm;

// The argument order is hits, spins since the last hit, all spins, whereas a DayRow lists all
// spins before the spins since the last hit. DayRecord(2, 40, 500) therefore goes with a row
// reading 2, 500, 40.
Settings DayRecord(int fever, int hamari, int all, const CalendarDate& day = kDay) {
    Settings settings;
    DefaultSettings(settings);
    settings.speck = 4;
    settings.dispinf = true;
    settings.keep = true;
    settings.fevercount = fever;
    settings.hamaricount = hamari;
    settings.allcount = all;
    settings.date = ShortDateText(day, kDateForm);
    return settings;
}

// The hour alone tells the hits apart, as minutes and seconds stay zero.
HitLineFacts Hit(int spinsBefore, bool inMode, int hour) {
    return {spinsBefore, inMode, TimeOfDay{hour, 0, 0}};
}

// One save of a run that started on `before` and ended on `now`, with the settings file holding
// `stored` once written.
DaySave SaveOf(const Settings& before, const Settings& now, const Settings& stored,
               std::vector<HitLineFacts> newHits = {}) {
    // dayHits stays empty here; a case that needs the day's whole list fills it in afterwards.
    DaySave save;
    save.day = kDay;
    save.before = before;
    save.now = now;
    save.stored = stored;
    save.newHits = std::move(newHits);
    return save;
}

// The counts follow from the row plus what the run added, held against the stored counters. The
// second saver adds 1 hit and 700 spins to 2 and 500, giving 3 and 1200. After a reset, 3 and 2000
// grow by 1 and 100 to 4 and 2100, although the settings file holds only 1 and 100. After a
// cut-off save the run adds just 50 spins to a row of 300, yet the row ends at the stored 650.
TEST(MergeSaveIntoDays, KeepsTheDaysRowInStepWithTheCounters) {
    const struct {
        const char* name;
        DayRows rows;  // the file before
        DaySave save;
        // After the date and type come hits, all spins, spins since the last hit, hits in the
        // mode, longest chain, longest stretch of spins, and the first and last hit times. The
        // longest stretch also counts one still open: 810 spins without a hit replace 690. On a
        // day without a hit both times are empty.
        DayRow expected;  // the last row after
    } cases[] = {
        {"a first save makes the day's row from the counters",
         {},
         SaveOf(DayRecord(0, 0, 0), DayRecord(2, 40, 500), DayRecord(2, 40, 500),
                {Hit(300, false, 9), Hit(160, true, 10)}),
         {kDay, 'D', 2, 500, 40, 1, 2, 300, TimeOfDay{9, 0, 0}, TimeOfDay{10, 0, 0}}},
        {"a second saver adds its part, as the settings file does",
         {{kDay, 'D', 2, 500, 40, 1, 2, 300, TimeOfDay{9, 0, 0}, TimeOfDay{10, 0, 0}}},
         SaveOf(DayRecord(0, 0, 0), DayRecord(1, 10, 700), DayRecord(3, 10, 1200),
                {Hit(690, false, 11)}),
         {kDay, 'D', 3, 1200, 10, 1, 2, 690, TimeOfDay{9, 0, 0}, TimeOfDay{11, 0, 0}}},
        {"a run without a hit counts on from the day's last one",
         {{kDay, 'D', 3, 1200, 10, 1, 2, 690, TimeOfDay{9, 0, 0}, TimeOfDay{11, 0, 0}}},
         SaveOf(DayRecord(3, 10, 1200), DayRecord(3, 810, 2000), DayRecord(3, 810, 2000)),
         {kDay, 'D', 3, 2000, 810, 1, 2, 810, TimeOfDay{9, 0, 0}, TimeOfDay{11, 0, 0}}},
        {"after the dialog cleared the counters the row counts on from what it held",
         {{kDay, 'D', 3, 2000, 810, 1, 2, 810, TimeOfDay{9, 0, 0}, TimeOfDay{11, 0, 0}}},
         SaveOf(DayRecord(0, 0, 0), DayRecord(1, 5, 100), DayRecord(1, 5, 100),
                {Hit(95, false, 13)}),
         {kDay, 'D', 4, 2100, 5, 1, 2, 810, TimeOfDay{9, 0, 0}, TimeOfDay{13, 0, 0}}},
        {"a save cut off before the days file is made good by the next",
         {{kDay, 'D', 1, 300, 0, 0, 1, 300, TimeOfDay{9, 0, 0}, TimeOfDay{9, 0, 0}}},
         SaveOf(DayRecord(2, 0, 600), DayRecord(2, 50, 650), DayRecord(2, 50, 650)),
         {kDay, 'D', 2, 650, 50, 0, 1, 300, TimeOfDay{9, 0, 0}, TimeOfDay{9, 0, 0}}},
        {"a new day gets a row of its own after yesterday's",
         {{AddDays(kDay, -1), 'A', 9, 3000, 0, 0, 1, 300, TimeOfDay{9, 0, 0}, TimeOfDay{9, 0, 0}}},
         SaveOf(DayRecord(0, 0, 0), DayRecord(0, 20, 20), DayRecord(0, 20, 20)),
         {kDay, 'D', 0, 20, 20, 0, 0, 20, std::nullopt, std::nullopt}},
        {"the day's whole list gives the chain that spans two runs",
         {{kDay, 'D', 2, 500, 40, 1, 2, 300, TimeOfDay{9, 0, 0}, TimeOfDay{10, 0, 0}}},
         [] {
             DaySave save = SaveOf(DayRecord(2, 40, 500), DayRecord(3, 0, 520),
                                   DayRecord(3, 0, 520), {Hit(20, true, 12)});
             // The new hit alone cannot show that it continues an earlier chain. The full list
             // can: a hit outside the mode followed by two inside it makes a chain of 3 with 2
             // hits in the mode, where the row held 2 and 1.
             save.dayHits = {Hit(300, false, 9), Hit(160, true, 10), Hit(20, true, 12)};
             return save;
         }(),
         {kDay, 'D', 3, 520, 0, 2, 3, 300, TimeOfDay{9, 0, 0}, TimeOfDay{12, 0, 0}}},
    };
    for (const auto& c : cases) {
        DayRows rows = c.rows;
        ASSERT_TRUE(MergeSaveIntoDays(rows, c.save)) << c.name;
        EXPECT_EQ(rows.back(), c.expected) << c.name;
        // Earlier rows stay exactly as they were.
        for (std::size_t i = 0; i + 1 < c.rows.size(); ++i) {
            EXPECT_EQ(rows[i], c.rows[i]) << c.name;
        }
    }
}

TEST(MergeSaveIntoDays, LeavesAnOverDayAloneAndDropsTheOldestBeyondAYear) {
    // The last row is already today's, so a save for the day before must return false and change
    // nothing.
    DayRows rows = {{kDay, 'D', 1, 1, 1, 0, 1, 1, TimeOfDay{}, TimeOfDay{}}};
    DaySave yesterday = SaveOf(DayRecord(0, 0, 0), DayRecord(5, 0, 900), DayRecord(5, 0, 900));
    yesterday.day = AddDays(kDay, -1);
    const DayRows before = rows;
    EXPECT_FALSE(MergeSaveIntoDays(rows, yesterday));
    EXPECT_EQ(rows, before);

    DayRows year;
    for (int i = 0; i < static_cast<int>(kDaysFileRows); ++i) {
        DayRow row;
        // Fills the file to its limit with consecutive days, the last of them the day before kDay.
        // The merge then has to add a row and drop one, which moves the first date forward by
        // exactly one day.
        row.date = AddDays(kDay, i - static_cast<int>(kDaysFileRows));
        year.push_back(row);
    }
    ASSERT_TRUE(MergeSaveIntoDays(
        year, SaveOf(DayRecord(0, 0, 0), DayRecord(0, 1, 1), DayRecord(0, 1, 1))));
    EXPECT_EQ(year.size(), kDaysFileRows);
    EXPECT_EQ(year.front().date, AddDays(kDay, 1 - static_cast<int>(kDaysFileRows)));
    EXPECT_EQ(year.back().date, kDay);
}

// The day's files in a folder of the test's own, saved as a saver's close saves them.
class DaysOnDisk : public ::testing::Test {
  protected:
    std::filesystem::path Ini() const { return folder_ / kIniFileName; }
    std::filesystem::path History() const { return folder_ / kHistoryFileName; }
    std::filesystem::path Days() const { return folder_ / kDaysFileName; }

    // A run that starts on what the files hold and plays `hits` big hits and `spins` spins on
    // `day`, then closes.
    std::vector<std::string> PlayAndClose(int hits, int spins, const CalendarDate& day = kDay) {
        Settings start;
        LoadOrDefaultSettings(start, Ini());
        // Counters stored for another day do not carry over; the run then starts at zero under its
        // own date.
        if (!DateTextNamesDay(start.date, day, kDateForm)) {
            start = DayRecord(0, 0, 0, day);
        }
        start.dispinf = true;
        start.keep = true;
        start.speck = 4;
        RunStart run;
        run.settings = start;
        run.day = day;
        // The stamp is taken before the lines are read, so a write that lands between the two
        // leaves the stamp older than the lines, never newer.
        run.historyStamp = StampOf(History());
        // Kept on the heap because a history has room for a thousand lines.
        const auto history = std::make_unique<HitHistory>();
        LoadHitHistory(*history, History(), start.allcount);
        run.historyLinesRead = history->count;
        Settings now = start;
        // Spreads the spins evenly, with one share left over after the last hit: 900 spins and 3
        // hits give 225 before each hit and 225 still open. Every second hit is in the mode, and
        // the hours count up from 10.
        for (int i = 0; i < hits; ++i) {
            AddHitLine(*history, BuildHitLine(now, spins / (hits + 1), i % 2 == 1, 0,
                                              TimeOfDay{10 + i % 10, 0, 0}));
        }
        now.fevercount += hits;
        now.allcount += spins;
        now.hamaricount = hits > 0 ? spins / (hits + 1) : now.hamaricount + spins;
        // The returned list holds the messages for the viewer, so an empty one means the close had
        // nothing to report.
        return SaveRunAtClose(Ini(), History(), run, now, *history, day, kDateForm, true, true);
    }

    Settings StoredCounters() const {
        Settings stored;
        LoadOrDefaultSettings(stored, Ini());
        return stored;
    }

    DayRows Rows() const {
        const DaysRead read = ReadDaysFile(Days());
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(read.outcome, DaysRead::Outcome::kRead) << read.message;
        return read.rows;
    }

    testing::TemporaryFolder folder_;
};

TEST_F(DaysOnDisk, AClosePutsTheDayBesideTheCountersAndLeavesTheOtherFilesAsTheyWere) {
    // The settings and history files as a close writes them without any days file.
    ASSERT_TRUE(PlayAndClose(3, 900).empty());
    const std::string ini = testing::ReadBytes(Ini());
    const std::string history = testing::ReadBytes(History());
    // With all three files gone the second close starts from the same state as the first, so the
    // bytes can be compared exactly.
    std::filesystem::remove(Days());
    std::filesystem::remove(Ini());
    std::filesystem::remove(History());
    ASSERT_TRUE(PlayAndClose(3, 900).empty());
    EXPECT_EQ(testing::ReadBytes(Ini()), ini);
    EXPECT_EQ(testing::ReadBytes(History()), history);

    const DayRows rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].date, kDay);
    EXPECT_EQ(rows[0].type, 'D');
    EXPECT_EQ(rows[0].bigHits, 3);
    EXPECT_EQ(rows[0].spins, 900);
    // Of the hits at 10, 11 and 12 o'clock only the second is in the mode. It chains onto the
    // first, and the third starts anew, hence one mode hit and a longest chain of 2.
    EXPECT_EQ(rows[0].modeHits, 1);
    EXPECT_EQ(rows[0].longestChain, 2);
    EXPECT_EQ(rows[0].firstHit, (TimeOfDay{10, 0, 0}));
    EXPECT_EQ(rows[0].lastHit, (TimeOfDay{12, 0, 0}));
}

TEST_F(DaysOnDisk, OverMidnightYesterdaysRowIsNeverWrittenAgain) {
    ASSERT_TRUE(PlayAndClose(2, 400, AddDays(kDay, -1)).empty());
    ASSERT_TRUE(PlayAndClose(1, 100, kDay).empty());
    const std::string bothDays = testing::ReadBytes(Days());
    // A saver of yesterday closing late: its day is over on file.
    EXPECT_TRUE(PlayAndClose(5, 1000, AddDays(kDay, -1)).empty());
    EXPECT_EQ(testing::ReadBytes(Days()), bothDays);
    const DayRows rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].bigHits, 2);
    EXPECT_EQ(rows[1].bigHits, 1);
}

TEST_F(DaysOnDisk, TheDialogsResetKeepsTheDayInItsRow) {
    ASSERT_TRUE(PlayAndClose(4, 800).empty());
    // A close that was cut off after the settings file: the row is behind it.
    DayRows behind = Rows();
    behind.back().bigHits = 1;
    behind.back().spins = 10;
    testing::WriteBytes(Days(), DaysText(behind));

    // The file still holds 4 hits and 800 spins when the cleared settings are saved. Those counts
    // must reach the row before the zeros replace them, or the row would stay at 1 and 10 with
    // nothing left to correct it from.
    Settings reset = StoredCounters();
    reset.fevercount = reset.hamaricount = reset.allcount = 0;
    EXPECT_TRUE(SaveSettingsKeepingTheDay(reset, Ini(), AddDays(kDay, 0), kDateForm).empty());
    EXPECT_EQ(StoredCounters().fevercount, 0);
    EXPECT_EQ(StoredCounters().allcount, 0);
    EXPECT_EQ(Rows().back().bigHits, 4);
    EXPECT_EQ(Rows().back().spins, 800);
    EXPECT_EQ(Rows().back().modeHits, 2);

    // The counters restart at 1 while the row goes on from 4 and 800 to 5 and 850.
    ASSERT_TRUE(PlayAndClose(1, 50).empty());
    EXPECT_EQ(StoredCounters().fevercount, 1);
    EXPECT_EQ(Rows().back().bigHits, 5);
    EXPECT_EQ(Rows().back().spins, 850);
}

TEST_F(DaysOnDisk, AForeignFileIsMovedAsideWithAMessage) {
    const std::string foreign = "name,score\r\nx,1\r\n";
    testing::WriteBytes(Days(), foreign);
    // Takes the first name for a file moved aside, so the foreign file has to go to the next one
    // and the earlier file must survive.
    testing::WriteBytes(folder_ / "KUGIDAMA_DAYS-damaged.CSV", "an earlier one");
    const std::vector<std::string> messages = PlayAndClose(1, 100);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("KUGIDAMA_DAYS-damaged-2.CSV"), std::string::npos) << messages[0];
    EXPECT_EQ(testing::ReadBytes(folder_ / "KUGIDAMA_DAYS-damaged-2.CSV"), foreign);
    EXPECT_EQ(testing::ReadBytes(folder_ / "KUGIDAMA_DAYS-damaged.CSV"), "an earlier one");
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(StoredCounters().fevercount, 1);  // the counters are saved all the same
}

#ifndef _WIN32
// Savers closing at the same moment, each in a process of its own: every one's part is counted,
// in the row as in the settings file.
TEST_F(DaysOnDisk, AHerdOfClosesAddsUpInTheRowAsInTheCounters) {
    constexpr int kSavers = 12;
    std::vector<pid_t> savers;
    for (int i = 0; i < kSavers; ++i) {
        // The child leaves through _exit, which skips the destructors and exit handlers it
        // inherited from the test process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool saved = PlayAndClose(1, 100 + i).empty();
            ::_exit(saved ? 0 : 1);
        }
        savers.push_back(child);
    }
    for (const pid_t saver : savers) {
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const Settings stored = StoredCounters();
    EXPECT_EQ(stored.fevercount, kSavers);
    const DayRows rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].bigHits, stored.fevercount);
    EXPECT_EQ(rows[0].spins, stored.allcount);
    // Each saver plays a different number of spins, so a lost or doubled part shows in the sum: 12
    // * 100 + 66 = 1266.
    EXPECT_EQ(rows[0].spins, kSavers * 100 + kSavers * (kSavers - 1) / 2);
}

// A saver killed at any moment of its saves leaves every file whole, and the row never counts
// more than the settings file; the next close brings it level.
TEST_F(DaysOnDisk, AKillDuringASaveLeavesTheFilesWholeAndTheNextCloseLevelsTheRow) {
    // A fixed seed repeats the same sequence of delays from run to run; the moment the kill hits
    // still depends on the system's scheduling.
    std::mt19937 pick(7);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never ends by itself, so the kill can land at any point of a save.
            for (;;) {
                PlayAndClose(1, 10);
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(200, 20000)(pick));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting until the child is gone ensures that nothing writes the files while they are
        // being read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const Settings stored = StoredCounters();
        const DaysRead read = ReadDaysFile(Days());
        if (read.outcome == DaysRead::Outcome::kMissing) {
            continue;  // killed before its first save was through
        }
        ASSERT_EQ(read.outcome, DaysRead::Outcome::kRead) << read.message;
        ASSERT_EQ(read.rows.size(), 1u);
        // At most, not equal: the settings file is written before the days file, so a kill between
        // the two leaves the row behind. The rounds share one folder, and the counts go on from
        // round to round.
        EXPECT_LE(read.rows[0].bigHits, stored.fevercount);
    }
    ASSERT_TRUE(PlayAndClose(1, 10).empty());
    EXPECT_EQ(Rows()[0].bigHits, StoredCounters().fevercount);
    EXPECT_EQ(Rows()[0].spins, StoredCounters().allcount);
}
#endif

TEST(DayNamedBy, FindsTheDayOfAStoredDateFromTodayBack) {
    EXPECT_EQ(DayNamedBy(PlainShortDateText(kDay), kDay, kDateForm), kDay);
    EXPECT_EQ(DayNamedBy(PlainShortDateText(AddDays(kDay, -40)), kDay, kDateForm),
              AddDays(kDay, -40));
    // The search only goes back from today, so tomorrow's date finds nothing, just like text that
    // is no date.
    EXPECT_EQ(DayNamedBy(PlainShortDateText(AddDays(kDay, 1)), kDay, kDateForm), std::nullopt);
    EXPECT_EQ(DayNamedBy("not a date", kDay, kDateForm), std::nullopt);
}

}  // namespace
}  // namespace kugidama
