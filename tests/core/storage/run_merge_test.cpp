#include "core/storage/run_merge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/storage/data_files.h"
#include "core/storage/day_text.h"
#include "core/storage/hit_history.h"
#include "core/storage/settings_file.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

const CalendarDate kDay{2026, 12, 16};

// The form of a session without language settings.
struct PlainDateForm : ShortDateForm {
    std::string Text(const CalendarDate& day) const override { return PlainShortDateText(day); }
};
const PlainDateForm kDateForm;

std::string Today() {
    return ShortDateText(kDay, kDateForm);
}

// A run that started on the day's stored record `start` and ended with `now`.
RunStart StartedWith(const Settings& start) {
    RunStart run;
    run.settings = start;
    run.day = kDay;
    return run;
}

Settings DayRecord(int fever, int hamari, int all, bool kakustatus) {
    Settings settings;
    DefaultSettings(settings);
    settings.dispinf = true;
    settings.fevercount = fever;
    settings.hamaricount = hamari;
    settings.allcount = all;
    settings.kakustatus = kakustatus;
    settings.date = Today();
    return settings;
}

Settings Stored(const IniText& text) {
    Settings settings;
    LoadSettings(settings, text);
    return settings;
}

struct SettingsMergeCase {
    const char* name;
    Settings onDisk;    // what the file holds at the close
    Settings atStart;   // what this run started from
    Settings atClose;   // what this run ends with
    Settings expected;  // what the file must hold after the merge
};

TEST(MergeRunIntoSettings, AddsThisRunsPartToWhatIsStored) {
    const Settings base = DayRecord(2, 5, 30, false);
    Settings otherDay = DayRecord(9, 9, 900, true);
    otherDay.date = ShortDateText(AddDays(kDay, -1), kDateForm);
    Settings themeByDialog = DayRecord(0, 0, 0, false);
    themeByDialog.digital = 3;
    Settings themeByDialogThenRun = DayRecord(1, 2, 10, true);
    themeByDialogThenRun.digital = 3;

    const SettingsMergeCase cases[] = {
        {"another saver counted meanwhile; this run had no hit", DayRecord(3, 0, 40, true), base,
         DayRecord(2, 12, 37, false), DayRecord(3, 7, 47, true)},
        {"another saver counted meanwhile; this run had a hit", DayRecord(3, 0, 40, true), base,
         DayRecord(3, 4, 37, true), DayRecord(4, 4, 47, true)},
        {"this run changed the mode without a hit", DayRecord(3, 0, 40, false), base,
         DayRecord(2, 6, 31, true), DayRecord(3, 1, 41, true)},
        {"the dialog chose a theme and cleared the day meanwhile", themeByDialog, base,
         DayRecord(3, 2, 40, true), themeByDialogThenRun},
        {"the file speaks of another day: this run's day replaces it", otherDay, base,
         DayRecord(3, 2, 40, true), DayRecord(3, 2, 40, true)},
    };
    for (const SettingsMergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        IniText text;
        SaveSettings(c.onDisk, text);
        MergeRunIntoSettings(text, StartedWith(c.atStart), c.atClose, kDay, kDateForm);
        EXPECT_EQ(Stored(text), c.expected);
    }
}

TEST(MergeRunIntoSettings, WritesOnlyWhatTheRunChanged) {
    IniText text(
        "[KUGIDAMA-CONFIG]\r\nDigital = 2\r\ndispinf=1\r\n; a note\r\n[KUGIDAMA-FEVER]\r\n"
        "allcount=30\r\ndate=" +
        Today() + "\r\n[OTHER]\r\nkeep=me\r\n");
    const std::string before = text.Bytes();
    Settings start = Stored(text);

    // A run that ended before its first spin adds nothing.
    MergeRunIntoSettings(text, StartedWith(start), start, kDay, kDateForm);
    EXPECT_EQ(text.Bytes(), before);

    // Spins change the count and nothing else.
    Settings now = start;
    now.allcount += 4;
    now.hamaricount += 4;
    MergeRunIntoSettings(text, StartedWith(start), now, kDay, kDateForm);
    std::string expected = before;
    expected.replace(expected.find("allcount=30"), 11, "allcount=34");
    // A key the file lacked goes after the section's last key.
    const std::string dateLine = "date=" + Today() + "\r\n";
    expected.insert(expected.find(dateLine) + dateLine.size(), "hamaricount=4\r\n");
    EXPECT_EQ(text.Bytes(), expected);
}

TEST(MergeRunIntoSettings, AFileMadeFromNothingHoldsEveryKey) {
    IniText text;
    const Settings start = DayRecord(0, 0, 0, false);
    const Settings now = DayRecord(1, 0, 3, true);
    MergeRunIntoSettings(text, StartedWith(start), now, kDay, kDateForm);
    IniText full;
    SaveSettings(now, full);
    EXPECT_EQ(text.Bytes(), full.Bytes());
}

TEST(MergeRunIntoHistory, AppendsOnlyThisRunsOwnLinesAsFarAsThereIsRoom) {
    HitHistory disk;  // what another run stored: the two lines both read, and its own new one
    for (const char* line : {"read 1", "read 2", "other's"}) {
        AddHitLine(disk, line);
    }
    HitHistory now;  // this run: the two lines it read, then its own two
    for (const char* line : {"read 1", "read 2", "mine 1", "mine 2"}) {
        AddHitLine(now, line);
    }
    RunStart start;
    start.historyLinesRead = 2;
    const HitHistory merged = MergeRunIntoHistory(disk, now, start);
    ASSERT_EQ(merged.count, 5);
    EXPECT_EQ(merged.lines[2], "other's");
    EXPECT_EQ(merged.lines[3], "mine 1");
    EXPECT_EQ(merged.lines[4], "mine 2");

    HitHistory nearlyFull;
    for (int i = 0; i < HitHistory::kCapacity - 1; ++i) {
        AddHitLine(nearlyFull, "x");
    }
    const HitHistory full = MergeRunIntoHistory(nearlyFull, now, start);
    EXPECT_EQ(full.count, HitHistory::kCapacity);
    EXPECT_EQ(full.lines[HitHistory::kCapacity - 1], "mine 1");
}

// When the settings file's lock cannot be had (a read-only data folder, or something standing in
// the lock file's place), neither file is written, and each box names its own file with the
// cause: the list is not written because of the folder, not because of the settings file.
TEST(SaveRunAtClose, ALockThatCannotBeHadNamesEachFileWithTheCause) {
    testing::TemporaryFolder dir;
    const std::filesystem::path ini = dir.Path() / "KUGIDAMA.INI";
    const std::filesystem::path history = dir.Path() / "KUGIDAMA.DAT";
    ASSERT_TRUE(std::filesystem::create_directory(dir.Path() / "KUGIDAMA.INI.lock"));
    const Settings start = DayRecord(1, 2, 3, false);
    HitHistory lines;
    AddHitLine(lines, "a big hit");

    const std::vector<std::string> errors =
        SaveRunAtClose(ini, history, StartedWith(start), DayRecord(2, 3, 4, false), lines, kDay,
                       kDateForm, true, true);

    ASSERT_EQ(errors.size(), 2U);
    const std::string iniLead = "KUGIDAMA.INI に書き込めません (" + PathText(ini) + ": ";
    const std::string historyLead = "KUGIDAMA.DAT に書き込めません (" + PathText(history) + ": ";
    ASSERT_EQ(errors[0].substr(0, iniLead.size()), iniLead) << errors[0];
    ASSERT_EQ(errors[1].substr(0, historyLead.size()), historyLead) << errors[1];
    const std::string cause = errors[0].substr(iniLead.size());
    EXPECT_GT(cause.size(), 1U) << errors[0];
    EXPECT_EQ(errors[1].substr(historyLead.size()), cause) << errors[1];
    EXPECT_FALSE(std::filesystem::exists(ini));
    EXPECT_FALSE(std::filesystem::exists(history));
}

}  // namespace
}  // namespace kugidama
