// The saver run's day files on disk, saved during a run's course and at its close: what the files
// hold at the end is what one save at the close would have left, also when another run saves in
// between.
#include "core/saver/saver_run_data_files.h"

#include <gtest/gtest.h>

#include <string>

#include "core/records/day_counters.h"
#include "core/storage/day_text.h"
#include "core/storage/hit_line.h"
#include "core/storage/ini_file.h"
#include "core/storage/settings_file.h"
#include "tests/scoped_environment.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

using testing::ReadBytes;
using testing::ScopedEnvironment;
using testing::TemporaryFolder;
using testing::WriteBytes;

const CalendarDate kDay{2026, 12, 16};

struct PlainDateForm : ShortDateForm {
    std::string Text(const CalendarDate& day) const override { return PlainShortDateText(day); }
};
const PlainDateForm kDateForm;

// One saver run on the data folder: its start as the run takes it, and what it plays.
class PlayedRun {
  public:
    PlayedRun() : files_(kDateForm) {
        files_.TakeHistoryStamp();
        files_.LoadSettings(now_);
        files_.LoadHistory(history_, now_.allcount);
        start_.settings = now_;
        start_.day = kDay;
        start_.historyLinesRead = history_.count;
    }
    // Spins, then a big hit with its line `line`.
    void Play(int spins, const std::string& line) {
        now_.allcount += spins;
        now_.hamaricount += spins;
        if (!line.empty()) {
            AddHitLine(history_, line);
            ++now_.fevercount;
            now_.hamaricount = 0;
        }
    }
    // A save during the run's course moves the start on, as the run does.
    void Save() {
        const SaverRunSave save = files_.SaveDay(start_, now_, history_, kDay, true, true);
        ASSERT_TRUE(save.errors.empty()) << save.errors.front();
        start_.settings = now_;
        start_.historyLinesRead = history_.count;
    }

  private:
    SaverRunDataFiles files_;
    Settings now_;
    HitHistory history_;
    SaverRunStart start_;
};

class SaverRunDataFilesTest : public ::testing::Test {
  protected:
    // The day as a start-up finds it: three spins, one hit, one line.
    void StoreDay(const TemporaryFolder& folder) {
        WriteBytes(folder / "KUGIDAMA.INI",
                   "[KUGIDAMA-CONFIG]\r\ndigital=1\r\ndispinf=1\r\nkeep=1\r\n[KUGIDAMA-FEVER]"
                   "\r\nfevercount=1\r\n"
                   "hamaricount=2\r\nallcount=3\r\ndate=" +
                       ShortDateText(kDay, kDateForm) + "\r\n");
        WriteBytes(folder / "KUGIDAMA.DAT", "line 0\r\n");
    }
    std::string Files(const TemporaryFolder& folder) {
        return ReadBytes(folder / "KUGIDAMA.INI") + "|" + ReadBytes(folder / "KUGIDAMA.DAT");
    }
};

TEST_F(SaverRunDataFilesTest, SavesDuringTheRunLeaveWhatOneCloseWould) {
    TemporaryFolder once;
    TemporaryFolder often;
    StoreDay(once);
    StoreDay(often);
    {
        const ScopedEnvironment dir("KUGIDAMA_DIR", once.Path().string().c_str());
        PlayedRun run;
        run.Play(40, "line A1");
        run.Play(7, "line A2");
        run.Play(12, "");
        run.Save();
    }
    {
        const ScopedEnvironment dir("KUGIDAMA_DIR", often.Path().string().c_str());
        PlayedRun run;
        run.Play(40, "line A1");
        run.Save();
        run.Play(7, "line A2");
        run.Save();
        run.Save();  // a timed save with nothing new
        run.Play(12, "");
        run.Save();
    }
    EXPECT_EQ(Files(often), Files(once));
}

// Run B saves between two of run A's saves: neither loses the other's lines or counts.
TEST_F(SaverRunDataFilesTest, AnotherRunsSaveBetweenTwoSavesIsKept) {
    TemporaryFolder folder;
    StoreDay(folder);
    const ScopedEnvironment dir("KUGIDAMA_DIR", folder.Path().string().c_str());
    PlayedRun a;
    PlayedRun b;
    a.Play(10, "line A1");
    a.Save();
    b.Play(5, "line B1");
    b.Save();
    a.Play(4, "line A2");
    a.Save();
    a.Play(1, "");
    a.Save();

    EXPECT_EQ(ReadBytes(folder / "KUGIDAMA.DAT"), "line 0\r\nline A1\r\nline B1\r\nline A2\r\n");
    Settings stored;
    LoadOrDefaultSettings(stored, ReadIniFile(folder / "KUGIDAMA.INI"));
    EXPECT_EQ(stored.fevercount, 4);
    EXPECT_EQ(stored.allcount, 3 + 10 + 5 + 4 + 1);
}

}  // namespace
}  // namespace kugidama
