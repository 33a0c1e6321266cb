#include "core/os/file_system.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/os/exclusive_file_lock.h"
#include "tests/temporary_folder.h"

namespace kugidama::platform {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// Bytes no text reader would leave alone: a NUL, CR LF and CR alone, Shift-JIS, 0x1A, 0xFF.
const std::string kAwkwardBytes("a\0b\r\nc\rd\x87\x40\x1A\xFF", 12);

TEST(ReadWholeFile, Outcomes) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    WriteBytes(dir / "file", kAwkwardBytes);
    WriteBytes(dir / "ten", std::string(10, 'x'));
    std::filesystem::create_directory(dir / "folder");
    const struct {
        const char* name;
        std::filesystem::path path;
        std::int64_t ceiling;
        WholeFileRead::Outcome outcome;
    } cases[] = {
        {"a file", dir / "file", 100, WholeFileRead::Outcome::kRead},
        {"nothing there", dir / "none", 100, WholeFileRead::Outcome::kMissing},
        {"a missing folder on the way", dir / "none" / "file", 100,
         WholeFileRead::Outcome::kMissing},
        {"a file where a folder should be", dir / "file" / "file", 100,
         WholeFileRead::Outcome::kMissing},
        {"a folder", dir / "folder", 100, WholeFileRead::Outcome::kNotRegular},
        {"exactly the ceiling", dir / "ten", 10, WholeFileRead::Outcome::kRead},
        {"a byte past the ceiling", dir / "ten", 9, WholeFileRead::Outcome::kTooLarge},
    };
    for (const auto& c : cases) {
        const WholeFileRead read = ReadWholeFile(c.path, c.ceiling);
        EXPECT_EQ(read.outcome, c.outcome) << c.name << ": " << read.reason;
        if (c.outcome == WholeFileRead::Outcome::kRead) {
            EXPECT_EQ(read.bytes, ReadBytes(c.path)) << c.name;
        } else {
            EXPECT_EQ(read.bytes, "") << c.name;
        }
    }
    EXPECT_EQ(ReadWholeFile(dir / "file", 100).bytes, kAwkwardBytes);
}

TEST(ReplaceWholeFile, MakesTheFolderAndLeavesNothingElseBehind) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "a" / "b" / "KUGIDAMA.DAT";
    for (const std::string& bytes : {kAwkwardBytes, std::string(), std::string(200000, 'z')}) {
        const FileReplacement replaced = ReplaceWholeFile(path, bytes);
        ASSERT_EQ(replaced.outcome, FileReplacement::Outcome::kReplaced) << replaced.reason;
        EXPECT_EQ(ReadBytes(path), bytes);
        EXPECT_EQ(NamesIn(dir / "a" / "b"), std::vector<std::string>{Utf8(u8"KUGIDAMA.DAT")});
    }
}

TEST(ReplaceWholeFile, AFolderInThePlaceIsLeftAlone) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(std::filesystem::create_directory(dir / "KUGIDAMA.INI"));
    EXPECT_EQ(ReplaceWholeFile(dir / "KUGIDAMA.INI", "x").outcome,
              FileReplacement::Outcome::kNotRegular);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "KUGIDAMA.INI"));
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{Utf8(u8"KUGIDAMA.INI")});
}

// A file the user made read-only is not replaced behind their back, and says why.
TEST(ReplaceWholeFile, AReadOnlyFileIsRefusedAndKept) {
#ifndef _WIN32
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write to any file";
    }
#endif
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "KUGIDAMA.INI";
    WriteBytes(path, "kept");
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    const FileReplacement replaced = ReplaceWholeFile(path, "new");
    EXPECT_EQ(replaced.outcome, FileReplacement::Outcome::kFailed);
    EXPECT_EQ(replaced.reason, "Existing file " + PathText(path) + " is not writable");
    EXPECT_EQ(ReadBytes(path), "kept");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{Utf8(u8"KUGIDAMA.INI")});
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// The new file has the old one's rights: a settings file the user shared with a group stays shared.
TEST(ReplaceWholeFile, KeepsTheFilesRights) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows file's rights are its folder's, inherited by the new file";
#else
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "KUGIDAMA.INI";
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(ReplaceWholeFile(path, "new").outcome, FileReplacement::Outcome::kReplaced);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
#endif
}

// A link is followed: the file it leads to gets the bytes, and the link stays a link.
TEST(ReplaceWholeFile, ALinkKeepsLeadingToTheNewFile) {
#ifdef _WIN32
    GTEST_SKIP() << "making a link needs a privilege on Windows that a user lacks";
#else
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    std::filesystem::create_directory(dir / "real");
    WriteBytes(dir / "real" / "KUGIDAMA.INI", "old");
    std::filesystem::create_symlink("real/KUGIDAMA.INI", dir / "KUGIDAMA.INI");
    ASSERT_EQ(ReplaceWholeFile(dir / "KUGIDAMA.INI", "new").outcome,
              FileReplacement::Outcome::kReplaced);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "KUGIDAMA.INI"));
    EXPECT_EQ(ReadBytes(dir / "real" / "KUGIDAMA.INI"), "new");
    EXPECT_EQ(NamesIn(dir / "real"), std::vector<std::string>{Utf8(u8"KUGIDAMA.INI")});
#endif
}

// Another program reading the file while a save replaces it (an editor, a backup, a virus scanner):
// the save goes through, or on Windows, where a reader may keep others from replacing the file,
// it is refused with a reason after a short wait. Either way the name holds one whole file and no
// new file is left beside it; the reader goes on reading the bytes it opened.
TEST(ReplaceWholeFile, AFileOpenForReadingIsReplacedOrRefusedWhole) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "KUGIDAMA.DAT";
    WriteBytes(path, "old bytes");
    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(reader);

    const FileReplacement replaced = ReplaceWholeFile(path, "new bytes");
    const std::string now = ReadBytes(path);
    if (replaced.outcome == FileReplacement::Outcome::kReplaced) {
        EXPECT_EQ(now, "new bytes");
    } else {
        EXPECT_EQ(replaced.outcome, FileReplacement::Outcome::kFailed);
        EXPECT_NE(replaced.reason, "");
        EXPECT_EQ(now, "old bytes");
    }
#ifndef _WIN32
    EXPECT_EQ(replaced.outcome, FileReplacement::Outcome::kReplaced) << replaced.reason;
#endif
    std::string seen(9, '\0');
    reader.read(seen.data(), 9);
    EXPECT_EQ(seen, "old bytes");
    reader.close();
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{Utf8(u8"KUGIDAMA.DAT")});
}

// A data folder in Japanese (a user's name, a translated folder): every call reaches exactly the
// file of that name, and a message shows the name as UTF-8 text. A call that took the path through
// a narrow code page would land in a folder of question marks, or fail.
TEST(FileSystem, JapaneseNamesAreReachedAndShownAsWritten) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path folder = dir / std::filesystem::path(u8"くぎだま設定");
    const std::filesystem::path path = folder / std::filesystem::path(u8"大当り履歴.DAT");

    ASSERT_EQ(ReplaceWholeFile(path, kAwkwardBytes).outcome, FileReplacement::Outcome::kReplaced);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{Utf8(u8"くぎだま設定")});
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{Utf8(u8"大当り履歴.DAT")});
    const WholeFileRead read = ReadWholeFile(path, 100);
    EXPECT_EQ(read.outcome, WholeFileRead::Outcome::kRead) << read.reason;
    EXPECT_EQ(read.bytes, kAwkwardBytes);
    const FileStamp stamp = StampOf(path);
    EXPECT_TRUE(stamp.exists);
    EXPECT_EQ(stamp.size, static_cast<std::int64_t>(kAwkwardBytes.size()));

    const std::string shown = PathText(path);
    const std::string tail =
        reinterpret_cast<const char*>(u8"くぎだま設定") +
        std::string(1, static_cast<char>(std::filesystem::path::preferred_separator)) +
        reinterpret_cast<const char*>(u8"大当り履歴.DAT");
    ASSERT_GE(shown.size(), tail.size());
    EXPECT_EQ(shown.substr(shown.size() - tail.size()), tail);
#ifdef _WIN32
    EXPECT_EQ(shown.find('/'), std::string::npos) << shown;
#endif
}

// Every save makes a new file, so the stamp tells a save by anyone, even of the same bytes.
TEST(StampOf, ChangesWithEverySaveEvenOfTheSameBytes) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "KUGIDAMA.DAT";
    EXPECT_EQ(StampOf(path), FileStamp{});
    ASSERT_EQ(ReplaceWholeFile(path, "same").outcome, FileReplacement::Outcome::kReplaced);
    const FileStamp first = StampOf(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 4);
    EXPECT_EQ(StampOf(path), first) << "a look changes nothing";
    ASSERT_EQ(ReplaceWholeFile(path, "same").outcome, FileReplacement::Outcome::kReplaced);
    EXPECT_NE(StampOf(path), first);
}

std::unique_ptr<ExclusiveFileLock> TakeLock(const std::filesystem::path& path,
                                            std::chrono::milliseconds wait,
                                            ExclusiveFileLock::Refusal& refusal) {
    return ExclusiveFileLock::Acquire(path, wait, refusal);
}

// Two handles on one lock file, as two processes have them: the second waits, is refused as busy
// when the first holds on, and gets the lock once it is let go; then the lock file is gone.
TEST(ExclusiveFileLock, TwoHandlesTakeTurns) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "KUGIDAMA.INI.lock";
    ExclusiveFileLock::Refusal refusal;
    auto first = TakeLock(path, std::chrono::milliseconds(0), refusal);
    ASSERT_TRUE(first) << refusal.reason;

    ExclusiveFileLock::Refusal second;
    EXPECT_FALSE(TakeLock(path, std::chrono::milliseconds(30), second));
    EXPECT_TRUE(second.busy);
    EXPECT_EQ(second.reason, "");

    first.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    auto again = TakeLock(path, std::chrono::milliseconds(0), refusal);
    EXPECT_TRUE(again) << refusal.reason;
    again.reset();
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{});
}

// A waiter gets the lock as soon as the holder lets go, well within its wait.
TEST(ExclusiveFileLock, AWaiterGetsTheLockWhenItIsLetGo) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "KUGIDAMA.INI.lock";
    ExclusiveFileLock::Refusal refusal;
    auto holder = TakeLock(path, std::chrono::milliseconds(0), refusal);
    ASSERT_TRUE(holder) << refusal.reason;
    std::thread letGo([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        holder.reset();
    });
    ExclusiveFileLock::Refusal waited;
    const auto lock = TakeLock(path, std::chrono::milliseconds(20000), waited);
    letGo.join();
    EXPECT_TRUE(lock) << waited.reason;
}

// A lock file that cannot be made is no busy lock: the system's words say why, at once.
TEST(ExclusiveFileLock, AFolderThatIsNotThereIsNoBusyLock) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    ExclusiveFileLock::Refusal refusal;
    EXPECT_FALSE(
        TakeLock(dir / "none" / "KUGIDAMA.INI.lock", std::chrono::milliseconds(20000), refusal));
    EXPECT_FALSE(refusal.busy);
    EXPECT_NE(refusal.reason, "");
}

}  // namespace
}  // namespace kugidama::platform
