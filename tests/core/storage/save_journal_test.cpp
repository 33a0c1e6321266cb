#include "core/storage/save_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/data_files.h"
#include "core/storage/ini_file.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

// The journal of a save of both day files, with the new files' names.
std::string JournalFor(const std::string& iniNew, const std::string& historyNew) {
    return std::string(kIniFileName) + '\0' + iniNew + '\0' + kHistoryFileName + '\0' + historyNew +
           '\0';
}

// A save of both files killed at each moment of putting them in place: after the journal, after
// the settings file, after the history file (before the journal went). Whoever takes the lock next
// finds both files new.
TEST(FinishInterruptedSave, ASaveCutOffAtAnyMomentIsFinished) {
    struct Case {
        const char* name;
        bool iniInPlace;
        bool historyInPlace;
    };
    for (const Case& cut :
         {Case{"after the journal", false, false}, Case{"after the settings file", true, false},
          Case{"after both files", true, true}}) {
        SCOPED_TRACE(cut.name);
        TemporaryFolder folder;
        WriteBytes(folder / kIniFileName, cut.iniInPlace ? "new ini" : "old ini");
        WriteBytes(folder / kHistoryFileName, cut.historyInPlace ? "new dat" : "old dat");
        if (!cut.iniInPlace) {
            WriteBytes(folder / "KUGIDAMA.INI.aB3dE6", "new ini");
        }
        if (!cut.historyInPlace) {
            WriteBytes(folder / "KUGIDAMA.DAT.Zy98xw", "new dat");
        }
        WriteBytes(folder / kSaveJournalFileName,
                   JournalFor("KUGIDAMA.INI.aB3dE6", "KUGIDAMA.DAT.Zy98xw"));
        EXPECT_TRUE(InterruptedSaveIn(folder.Path()));

        { const IniFileLock lock(folder / kIniFileName); }

        EXPECT_EQ(ReadBytes(folder / kIniFileName), "new ini");
        EXPECT_EQ(ReadBytes(folder / kHistoryFileName), "new dat");
        EXPECT_EQ(NamesIn(folder.Path()),
                  (std::vector<std::string>{"KUGIDAMA.DAT", "KUGIDAMA.INI"}));
        EXPECT_FALSE(InterruptedSaveIn(folder.Path()));
    }
}

// Without a journal the new files lying about were never to land: processes killed while writing
// them left them. They go; anything else in the folder stays.
TEST(FinishInterruptedSave, RemovesNewFilesThatKilledWritersLeft) {
    TemporaryFolder folder;
    WriteBytes(folder / kIniFileName, "ini");
    WriteBytes(folder / kHistoryFileName, "dat");
    const std::vector<std::string> left{"KUGIDAMA.INI.Q1w2E3", "KUGIDAMA.DAT.abcdef",
                                        "KUGIDAMA.SAVING.x0X0x0"};
    const std::vector<std::string> kept{"KUGIDAMA.INI.bak", "KUGIDAMA.DAT.1234567",
                                        "KUGIDAMA.DAT.ab-def", "notes.txt", "KUGIDAMA_REACH.WAV"};
    for (const std::string& name : left) {
        WriteBytes(folder / name, "half");
    }
    for (const std::string& name : kept) {
        WriteBytes(folder / name, "mine");
    }

    FinishInterruptedSave(folder.Path());

    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {"KUGIDAMA.DAT", "KUGIDAMA.INI"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.Path()), expected);
    EXPECT_EQ(ReadBytes(folder / kIniFileName), "ini");
}

// A journal names day files and new files beside them, nothing else: one that names another file,
// or a path outside the folder, moves nothing (someone else may have put it there).
TEST(FinishInterruptedSave, AJournalNamingOtherFilesMovesNothing) {
    TemporaryFolder folder;
    WriteBytes(folder / kIniFileName, "ini");
    WriteBytes(folder / "victim.rc", "victim");
    WriteBytes(folder / "planted", "planted");
    WriteBytes(folder / "victim.rc.aaaaaa", "planted");
    std::string journal;
    for (const char* entry : {"victim.rc", "victim.rc.aaaaaa", "KUGIDAMA.INI", "../planted",
                              "KUGIDAMA.INI", "planted"}) {
        journal += std::string(entry) + '\0';
    }
    WriteBytes(folder / kSaveJournalFileName, journal);

    FinishInterruptedSave(folder.Path());

    EXPECT_EQ(ReadBytes(folder / kIniFileName), "ini");
    EXPECT_EQ(ReadBytes(folder / "victim.rc"), "victim");
    EXPECT_FALSE(InterruptedSaveIn(folder.Path()));
}

// Two files written together: both land, and nothing but them is left. One that cannot be written
// out (a folder stands in its place) is reported; the other lands alone.
TEST(WriteDataFilesTogether, WritesEveryFileItCanAndLeavesNothingBeside) {
    TemporaryFolder folder;
    WriteBytes(folder / kIniFileName, "old ini");
    std::vector<DataFileWrite> written = WriteDataFilesTogether(
        folder.Path(),
        {{folder / kIniFileName, "new ini"}, {folder / kHistoryFileName, "new dat"}});
    ASSERT_EQ(written.size(), 2u);
    EXPECT_TRUE(written[0].written);
    EXPECT_TRUE(written[1].written);
    EXPECT_EQ(ReadBytes(folder / kIniFileName), "new ini");
    EXPECT_EQ(ReadBytes(folder / kHistoryFileName), "new dat");
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"KUGIDAMA.DAT", "KUGIDAMA.INI"}));

    std::filesystem::remove(folder / kHistoryFileName);
    std::filesystem::create_directory(folder / kHistoryFileName);
    written = WriteDataFilesTogether(folder.Path(), {{folder / kIniFileName, "newer ini"},
                                                     {folder / kHistoryFileName, "newer dat"}});
    EXPECT_TRUE(written[0].written);
    EXPECT_FALSE(written[1].written);
    EXPECT_FALSE(written[1].reason.empty());
    EXPECT_EQ(ReadBytes(folder / kIniFileName), "newer ini");
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"KUGIDAMA.DAT", "KUGIDAMA.INI"}));
}

}  // namespace
}  // namespace kugidama
