#include "core/os/data_directory.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "core/os/file_system.h"
#include "tests/scoped_environment.h"
#include "tests/temporary_folder.h"

namespace kugidama::platform {
namespace {

using testing::ScopedEnvironment;

#ifndef _WIN32
std::string Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? home : "/";
}
#endif

TEST(DataDirectory, ChoosesTheFirstSetPlace) {
#ifdef _WIN32
    const struct {
        const char* kugidamaDir;
        const char* appData;
        std::filesystem::path expected;
    } cases[] = {
        {"C:\\data\\kugi", "C:\\roaming", "C:\\data\\kugi"},
        {"", "C:\\roaming", "C:\\roaming\\kugidama"},
        {nullptr, "C:\\roaming", "C:\\roaming\\kugidama"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment dir("KUGIDAMA_DIR", c.kugidamaDir);
        ScopedEnvironment appData("APPDATA", c.appData);
        EXPECT_EQ(DataDirectory(), c.expected)
            << (c.kugidamaDir ? c.kugidamaDir : "(unset)") << ' ' << c.appData;
    }
#else
    const struct {
        const char* kugidamaDir;
        const char* xdgConfigHome;
        std::string expected;
    } cases[] = {
        {"/data/kugi", "/xdg", "/data/kugi"},
        {"", "/xdg", "/xdg/kugidama"},
        {nullptr, "/xdg", "/xdg/kugidama"},
        {nullptr, "/xdg/", "/xdg/kugidama"},
        {nullptr, "", Home() + "/.config/kugidama"},
        {nullptr, nullptr, Home() + "/.config/kugidama"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment dir("KUGIDAMA_DIR", c.kugidamaDir);
        ScopedEnvironment xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(DataDirectory().native(), c.expected)
            << (c.kugidamaDir ? c.kugidamaDir : "(unset)") << ' '
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
#endif
}

// Without APPDATA (a service's environment, a stripped-down start) the shell still names the
// roaming application data folder.
TEST(DataDirectory, WindowsAsksTheShellWhenAppDataIsNotSet) {
#ifndef _WIN32
    GTEST_SKIP() << "only Windows has a roaming application data folder";
#else
    ScopedEnvironment dir("KUGIDAMA_DIR", nullptr);
    ScopedEnvironment appData("APPDATA", nullptr);
    const std::filesystem::path folder = DataDirectory();
    EXPECT_EQ(folder.filename(), "kugidama");
    EXPECT_TRUE(folder.is_absolute()) << PathText(folder);
    EXPECT_EQ(DataDirectoryProblem(), "");
#endif
}

// A folder named by bytes that are not UTF-8 text (as a shell or a host may pass them) is that very
// folder: the files land there, not in the folder the bytes' replacement characters would name.
TEST(DataDirectory, ANameThatIsNotUtf8TextIsTakenByteForByte) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names files in UTF-16 text; there are no other bytes to take";
#else
    testing::TemporaryFolder base;
    ASSERT_TRUE(base.IsValid());
    const std::string root = base.Path().native();
    const struct {
        const char* name;
        std::string folder;  // below the temporary folder
        bool exists;
    } cases[] = {
        {"there", "d\xff", true},
        {"made on the way", "e\xfe/f\x80g", false},
        {"valid around the bad byte", "h\xc3\xa4i\xe9", false},
    };
    const auto entriesOfBase = [&base] {
        std::size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(base.Path())) {
            static_cast<void>(entry);
            ++entries;
        }
        return entries;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = root + "/" + c.folder;
        if (c.exists) {
            ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        }
        const std::size_t entriesBefore = entriesOfBase();
        ScopedEnvironment dir("KUGIDAMA_DIR", folder.c_str());
        EXPECT_EQ(DataDirectoryProblem(), "");
        // As the program writes its files: a name joined to the folder, replaced whole.
        const std::filesystem::path named = DataDirectory();
        EXPECT_EQ(named.native().rfind("/proc/self/fd/", 0), 0u) << named.native();
        const FileReplacement written =
            ReplaceWholeFile(named / "KUGIDAMA.INI", "[KUGIDAMA-CONFIG]\r\n");
        ASSERT_EQ(written.outcome, FileReplacement::Outcome::kReplaced) << written.reason;

        struct stat file {};
        EXPECT_EQ(::stat((folder + "/KUGIDAMA.INI").c_str(), &file), 0);
        EXPECT_EQ(file.st_size, 19);
        // Nothing else came into being beside the folders the name asked for.
        EXPECT_EQ(entriesOfBase(), entriesBefore + (c.exists ? 0 : 1));
    }
#endif
}

// A data folder that cannot be made (a file on its way) is told at the start, so that no saver
// plays a session it cannot save; a missing one is made.
TEST(DataDirectory, AFolderThatCannotBeMadeIsAProblem) {
#ifdef _WIN32
    GTEST_SKIP() << "the Windows data folder is made by the shell";
#else
    testing::TemporaryFolder base;
    ASSERT_TRUE(base.IsValid());
    const std::string blocker = base.Path().native() + "/file";
    testing::WriteBytes(blocker, "x");
    {
        ScopedEnvironment dir("KUGIDAMA_DIR", (blocker + "/sub").c_str());
        EXPECT_EQ(DataDirectoryProblem(), "the data folder " + blocker +
                                              "/sub cannot be made: " + SystemErrorText(ENOTDIR));
    }
    {
        const std::string missing = base.Path().native() + "/a/b";
        ScopedEnvironment dir("KUGIDAMA_DIR", missing.c_str());
        EXPECT_EQ(DataDirectoryProblem(), "");
        EXPECT_TRUE(std::filesystem::is_directory(missing));
    }
#endif
}

// A name that is not UTF-8 text and cannot be opened is told to the viewer at the start, with the
// bytes written so that the message stays text.
TEST(DataDirectory, AFolderThatCannotBeOpenedIsAProblem) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows names files in UTF-16 text; there are no other bytes to take";
#else
    testing::TemporaryFolder base;
    ASSERT_TRUE(base.IsValid());
    const std::string blocker = base.Path().native() + "/file";
    testing::WriteBytes(blocker, "x");
    const std::string folder = blocker + "/d\xff";
    ScopedEnvironment dir("KUGIDAMA_DIR", folder.c_str());
    EXPECT_EQ(DataDirectoryProblem(), "the data folder in KUGIDAMA_DIR (" + blocker +
                                          "/d%FF) cannot be opened: " + SystemErrorText(ENOTDIR));
#endif
}

}  // namespace
}  // namespace kugidama::platform
