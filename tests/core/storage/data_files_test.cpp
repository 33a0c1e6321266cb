#include "core/storage/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/scoped_environment.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

TEST(SoundFilePresent, DirectoryOfThatNameDoesNotCount) {
    testing::TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const testing::ScopedEnvironment chosen("KUGIDAMA_DIR", PathText(dir.Path()).c_str());

    EXPECT_FALSE(SoundFilePresent(ReachSoundPath()));
    ASSERT_TRUE(std::filesystem::create_directory(dir / kReachSoundFileName));
    EXPECT_FALSE(SoundFilePresent(ReachSoundPath()));

    testing::WriteBytes(FeverSoundPath(), "");
    EXPECT_TRUE(SoundFilePresent(FeverSoundPath()));
}

// A sound file is taken from the first folder that has it as a file.
TEST(FirstFolderHolding, TakesTheFirstFolderThatHasTheFile) {
    testing::TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path first = dir / "first";
    const std::filesystem::path second = dir / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    const std::vector<std::filesystem::path> folders{first, second};

    EXPECT_EQ(FirstFolderHolding(folders, kReachSoundFileName), std::filesystem::path());
    testing::WriteBytes(second / kReachSoundFileName, "");
    EXPECT_EQ(FirstFolderHolding(folders, kReachSoundFileName), second);
    // A folder of the file's name in the first folder is passed over.
    std::filesystem::create_directories(first / kReachSoundFileName);
    EXPECT_EQ(FirstFolderHolding(folders, kReachSoundFileName), second);
    std::filesystem::remove(first / kReachSoundFileName);
    testing::WriteBytes(first / kReachSoundFileName, "");
    EXPECT_EQ(FirstFolderHolding(folders, kReachSoundFileName), first);
    EXPECT_EQ(FirstFolderHolding(folders, kFeverSoundFileName), std::filesystem::path());
    EXPECT_EQ(FirstFolderHolding({}, kReachSoundFileName), std::filesystem::path());
}

// Every data file lies in the folder KUGIDAMA_DIR names, and a message names it as the user wrote
// it: UTF-8 text, Japanese included, with the system's own separators.
TEST(DataFilePaths, LieInTheChosenFolderAndReadAsWritten) {
    const char* folder = reinterpret_cast<const char*>(u8"データ/くぎだま");
#ifdef _WIN32
    const std::string shown = reinterpret_cast<const char*>(u8"データ\\くぎだま\\KUGIDAMA.INI");
#else
    const std::string shown = reinterpret_cast<const char*>(u8"データ/くぎだま/KUGIDAMA.INI");
#endif
    const testing::ScopedEnvironment chosen("KUGIDAMA_DIR", folder);
    EXPECT_EQ(PathText(IniPath()), shown);
    EXPECT_EQ(IniPath().filename(), "KUGIDAMA.INI");
    EXPECT_EQ(HistoryPath().filename(), "KUGIDAMA.DAT");
    EXPECT_EQ(ReachSoundPath().filename(), "KUGIDAMA_REACH.WAV");
    EXPECT_EQ(FeverSoundPath().filename(), "KUGIDAMA_FEVER.WAV");
    EXPECT_EQ(IniPath().parent_path(), std::filesystem::path(u8"データ/くぎだま"));
}

}  // namespace
}  // namespace kugidama
