// The data files in a folder that others can write too (mode 0777 or 1777): another user's link
// there is not followed, by a read, a save or the lock, and nothing is made or replaced where it
// leads; the user's own links, and any link in a folder only the user can write, still are.
//
// Another user's link is made here as root, by handing a link of ours to another user id
// (lchown): what counts is the link's owner, and the kernel's own guard against links in sticky
// folders (fs.protected_symlinks) plays no part, since the links are read by hand.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/os/exclusive_file_lock.h"
#include "core/os/file_system.h"
#include "tests/temporary_folder.h"

namespace kugidama::platform {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TemporaryFolder;
using testing::WriteBytes;

// A user id that is neither ours nor the administrator's.
constexpr uid_t kOtherUser = 64123;

// A link at `at` leading to `to`, owned by `owner` (ours when it is ours).
void MakeLink(const std::filesystem::path& to, const std::filesystem::path& at, uid_t owner) {
    std::filesystem::create_symlink(to, at);
    if (owner != ::geteuid()) {
        ASSERT_EQ(::lchown(at.c_str(), owner, static_cast<gid_t>(-1)), 0) << at;
    }
}

// A folder of the test's own: "home" (the user's files, where no planted link may lead a save),
// "data" the data folder with the mode under test.
class Folders {
  public:
    explicit Folders(mode_t dataMode) {
        std::filesystem::create_directory(dir_ / "home");
        std::filesystem::create_directory(dir_ / "data");
        ::chmod((dir_ / "data").c_str(), dataMode);
        WriteBytes(Home() / "victim.rc", "the user's own file\n");
    }
    bool IsValid() const { return dir_.IsValid(); }
    std::filesystem::path Home() const { return dir_ / "home"; }
    std::filesystem::path Data() const { return dir_ / "data"; }
    std::filesystem::path Root() const { return dir_.Path(); }

  private:
    TemporaryFolder dir_;
};

bool AsRoot() {
    return ::geteuid() == 0;
}

// What a link planted by another user leads to stays as it was, and nothing is made beside it.
TEST(SharedFolderLinks, AnotherUsersLinkIsNeitherReadNorReplaced) {
    if (!AsRoot()) {
        GTEST_SKIP() << "only root can hand a link to another user";
    }
    const struct {
        const char* name;
        mode_t dataMode;
        // The planted link's target, relative to the test's folder; "missing" is a file to be.
        const char* leadsTo;
    } cases[] = {
        {"world-writable folder", 0777, "home/victim.rc"},
        {"sticky world-writable folder (/tmp)", 01777, "home/victim.rc"},
        {"group-writable folder", 0775, "home/victim.rc"},
        {"a link to a file that is not there yet", 0777, "home/made-by-the-save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders(c.dataMode);
        ASSERT_TRUE(folders.IsValid());
        const std::filesystem::path name = folders.Data() / "KUGIDAMA.DAT";
        MakeLink(folders.Root() / c.leadsTo, name, kOtherUser);

        const WholeFileRead read = ReadWholeFile(name, 1000);
        EXPECT_EQ(read.outcome, WholeFileRead::Outcome::kOthersLink);
        EXPECT_EQ(read.bytes, "");
        EXPECT_EQ(read.reason, PathText(name));

        const FileReplacement replaced = ReplaceWholeFile(name, "the day's list\r\n");
        EXPECT_EQ(replaced.outcome, FileReplacement::Outcome::kOthersLink);
        EXPECT_EQ(replaced.reason, PathText(name));
        EXPECT_EQ(ReadBytes(folders.Home() / "victim.rc"), "the user's own file\n");
        EXPECT_EQ(NamesIn(folders.Home()), std::vector<std::string>{"victim.rc"});
        EXPECT_TRUE(std::filesystem::is_symlink(name));
        EXPECT_EQ(NamesIn(folders.Data()), std::vector<std::string>{"KUGIDAMA.DAT"});
    }
}

// The user's own link in a shared folder may lead through another user's: every link on the way
// counts, the ones a link's name goes through included, and the refusal names the one at fault.
TEST(SharedFolderLinks, AnotherUsersLinkFurtherOnIsNotFollowedEither) {
    if (!AsRoot()) {
        GTEST_SKIP() << "only root can hand a link to another user";
    }
    Folders folders(0777);
    ASSERT_TRUE(folders.IsValid());
    const std::filesystem::path shared = folders.Root() / "shared";
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    MakeLink(folders.Home() / "victim.rc", shared / "list", kOtherUser);
    MakeLink(folders.Home(), shared / "folder", kOtherUser);

    const struct {
        const char* name;
        std::filesystem::path ownLinkTo;
        std::filesystem::path refused;
    } cases[] = {
        {"to another user's link", shared / "list", shared / "list"},
        {"through another user's link to a folder", shared / "folder" / "victim.rc",
         shared / "folder"},
        {"relative, through another user's link", "../shared/./folder/victim.rc",
         shared / "folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path name = folders.Data() / "KUGIDAMA.INI";
        std::filesystem::remove(name);
        MakeLink(c.ownLinkTo, name, ::geteuid());
        const WholeFileRead read = ReadWholeFile(name, 1000);
        EXPECT_EQ(read.outcome, WholeFileRead::Outcome::kOthersLink);
        EXPECT_EQ(read.reason, PathText(c.refused));
        const FileReplacement replaced = ReplaceWholeFile(name, "[KUGIDAMA-CONFIG]\r\n");
        EXPECT_EQ(replaced.outcome, FileReplacement::Outcome::kOthersLink);
        EXPECT_EQ(replaced.reason, PathText(c.refused));
        EXPECT_EQ(ReadBytes(folders.Home() / "victim.rc"), "the user's own file\n");
        EXPECT_EQ(NamesIn(folders.Home()), std::vector<std::string>{"victim.rc"});
    }
}

// Links that cannot have been planted are followed as before: the user's own anywhere, and
// anyone's in a folder that only the user can write (a home restored from a backup by root keeps
// the links' old owners). The file they lead to gets the bytes; the link stays.
TEST(SharedFolderLinks, LinksNobodyElseCouldPlantAreFollowed) {
    const struct {
        const char* name;
        mode_t dataMode;
        uid_t owner;
        bool needsRoot;
    } cases[] = {
        {"own link, world-writable folder", 0777, ::geteuid(), false},
        {"own link, private folder", 0700, ::geteuid(), false},
        {"another user's link, private folder", 0700, kOtherUser, true},
        {"another user's link, folder only the user may write", 0755, kOtherUser, true},
        {"the administrator's link, world-writable folder", 0777, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !AsRoot()) {
            continue;
        }
        Folders folders(c.dataMode);
        ASSERT_TRUE(folders.IsValid());
        const std::filesystem::path name = folders.Data() / "KUGIDAMA.DAT";
        // Relative, with a way up: ".." is the data folder's parent as the system finds it.
        MakeLink("../home/victim.rc", name, c.owner);
        const WholeFileRead read = ReadWholeFile(name, 1000);
        EXPECT_EQ(read.outcome, WholeFileRead::Outcome::kRead) << read.reason;
        EXPECT_EQ(read.bytes, "the user's own file\n");
        const FileReplacement replaced = ReplaceWholeFile(name, "new\r\n");
        ASSERT_EQ(replaced.outcome, FileReplacement::Outcome::kReplaced) << replaced.reason;
        EXPECT_EQ(ReadBytes(folders.Home() / "victim.rc"), "new\r\n");
        EXPECT_TRUE(std::filesystem::is_symlink(name));
        EXPECT_EQ(NamesIn(folders.Home()), std::vector<std::string>{"victim.rc"});
    }
}

// Links in a circle end the walk with the system's words instead of going round for ever.
TEST(SharedFolderLinks, LinksInACircleAreRefused) {
    Folders folders(0700);
    ASSERT_TRUE(folders.IsValid());
    std::filesystem::create_symlink("KUGIDAMA.INI", folders.Data() / "KUGIDAMA.DAT");
    std::filesystem::create_symlink("KUGIDAMA.DAT", folders.Data() / "KUGIDAMA.INI");
    const WholeFileRead read = ReadWholeFile(folders.Data() / "KUGIDAMA.DAT", 1000);
    EXPECT_EQ(read.outcome, WholeFileRead::Outcome::kFailed);
    EXPECT_NE(read.reason, "");
    EXPECT_EQ(ReplaceWholeFile(folders.Data() / "KUGIDAMA.DAT", "x").outcome,
              FileReplacement::Outcome::kFailed);
    EXPECT_EQ(NamesIn(folders.Data()), (std::vector<std::string>{"KUGIDAMA.DAT", "KUGIDAMA.INI"}));
}

// A link in the lock file's place is never followed, whoever made it: the file it leads to is not
// made, the lock is refused as a link (not as busy), and the link is left where it is.
TEST(SharedFolderLinks, TheLockIsNeverTakenThroughALink) {
    for (const uid_t owner : {::geteuid(), kOtherUser}) {
        SCOPED_TRACE(owner == ::geteuid() ? "own link" : "another user's link");
        if (owner != ::geteuid() && !AsRoot()) {
            continue;
        }
        Folders folders(0777);
        ASSERT_TRUE(folders.IsValid());
        const std::filesystem::path lock = folders.Data() / "KUGIDAMA.INI.lock";
        MakeLink(folders.Home() / "x", lock, owner);
        ExclusiveFileLock::Refusal refusal;
        EXPECT_FALSE(ExclusiveFileLock::Acquire(lock, std::chrono::milliseconds(100), refusal));
        EXPECT_TRUE(refusal.link);
        EXPECT_FALSE(refusal.busy);
        EXPECT_FALSE(std::filesystem::exists(folders.Home() / "x"));
        EXPECT_TRUE(std::filesystem::is_symlink(lock));
    }
}

}  // namespace
}  // namespace kugidama::platform
