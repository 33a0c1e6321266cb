#include "core/storage/ini_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/os/exclusive_file_lock.h"
#include "core/os/file_system.h"
#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "core/storage/settings_file.h"
#include "tests/core/storage/ini_writer_rounds.h"
#include "tests/odd_data_files.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

// Lines another program (or the user) put into the file; each must outlive any number of saves.
const std::vector<std::string> kForeignLines = {
    "; written by hand, do not lose me\r\n",
    "[OTHER-PROGRAM]\r\n",
    "colour=blue\r\n",
    "\r\n",
    "[KUGIDAMA-CONFIG]\n",  // LF only, as an editor on Linux leaves it
    "extra=kept in our own section\n",
    "Digital=2\n",  // ours, in another case: replaced in place
    "\n",
    "[日本語セクション]\r\n",
    "キー=値\r\n",
    std::string("nul=a\0b\r\n", 9),
    "[KUGIDAMA-FEVER]\r\n",
    "future=a key a later version may add\r\n",
};

std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) {
        all += line;
    }
    return all;
}

using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

// The foreign lines must still be in the file, each whole and in their order.
void ExpectForeignLinesKept(const std::string& file) {
    std::size_t from = 0;
    for (const auto& line : kForeignLines) {
        if (line == "Digital=2\n") {
            continue;
        }
        const std::size_t at = file.find(line, from);
        ASSERT_NE(at, std::string::npos) << "lost: " << line;
        from = at + line.size();
    }
}

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.IsValid());
        path_ = dir_ / "KUGIDAMA.INI";
    }

    // Saves and expects the refusal message: the required text, then where and why.
    void ExpectSaveRefused(const std::filesystem::path& path) {
        Settings settings;
        DefaultSettings(settings);
        try {
            SaveSettings(settings, path);
            ADD_FAILURE() << "save was not refused";
        } catch (const ProgramError& error) {
            ExpectMessage(error.what(), "KUGIDAMA.INI に書き込めません", path);
        }
    }

    // "<required text> (<path>: <reason>)" with a reason that is not empty.
    static void ExpectMessage(const std::string& message, const std::string& required,
                              const std::filesystem::path& path) {
        const std::string lead = required + " (" + PathText(path) + ": ";
        EXPECT_EQ(message.substr(0, lead.size()), lead) << message;
        EXPECT_GT(message.size(), lead.size() + 1) << message;
        EXPECT_EQ(message.back(), ')') << message;
    }

    testing::TemporaryFolder dir_;
    std::filesystem::path path_;
};

TEST_F(IniFileTest, RepeatedSavesKeepForeignLines) {
    WriteBytes(path_, Join(kForeignLines));

    Settings settings;
    LoadOrDefaultSettings(settings, path_);
    EXPECT_EQ(settings.digital, 2);

    std::string afterFirst;
    for (int round = 0; round < 4; ++round) {
        settings.allcount = round;
        settings.digital = static_cast<std::uint8_t>(1 + round % 3);
        SaveSettings(settings, path_);

        const std::string file = ReadBytes(path_);
        ExpectForeignLinesKept(file);
        Settings reloaded;
        LoadOrDefaultSettings(reloaded, path_);
        EXPECT_EQ(reloaded, settings) << "round " << round;
        if (round == 0) {
            afterFirst = file;
        } else {
            // Same keys, so the file neither grows nor moves a line: only values change.
            EXPECT_EQ(file.size(), afterFirst.size()) << "round " << round;
        }
    }
    // Our own key was replaced where it stood, right after the foreign "extra" line.
    EXPECT_NE(ReadBytes(path_).find("extra=kept in our own section\ndigital="), std::string::npos);
}

TEST_F(IniFileTest, LoadingNeverCreatesTheFile) {
    Settings settings;
    LoadOrDefaultSettings(settings, path_);
    Settings defaults;
    DefaultSettings(defaults);
    EXPECT_EQ(settings, defaults);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(IniFileTest, FirstSaveCreatesTheDataDirectory) {
    const std::filesystem::path nested = dir_ / "a" / "b" / "KUGIDAMA.INI";
    Settings settings;
    DefaultSettings(settings);
    SaveSettings(settings, nested);
    Settings loaded;
    LoadOrDefaultSettings(loaded, nested);
    EXPECT_EQ(loaded, settings);
}

// Something in the settings file's place that cannot be read is reported, never taken for "no
// file" (its defaults would then be saved over the day's counters), and never replaced.
TEST_F(IniFileTest, WhatCannotBeReadIsReportedAndNeverReplaced) {
    const std::string content = "[KUGIDAMA-CONFIG]\r\ndigital=3\r\n[OTHER]\r\nkeep=me\r\n";
    Settings defaults;
    DefaultSettings(defaults);
    for (const auto& c : testing::AllOddFiles()) {
        SCOPED_TRACE(c.name);
        if (!testing::OddFileShowsHere(c.kind)) {
            continue;  // permissions do not refuse root
        }
        testing::TemporaryFolder dir;
        const std::filesystem::path path = dir / "KUGIDAMA.INI";
        ASSERT_TRUE(testing::PutOddFile(c.kind, path, content));
        const std::string before = testing::Fingerprint(path);

        Settings settings;
        settings.digital = 7;
        settings.allcount = 99;
        try {
            LoadOrDefaultSettings(settings, path);
            ADD_FAILURE() << "the read was not refused";
        } catch (const ProgramError& error) {
            ExpectMessage(error.what(), "KUGIDAMA.INI を読み込めません", path);
        }
        EXPECT_EQ(settings, defaults);
        if (c.writableByTests) {
            ExpectSaveRefused(path);
        }
        EXPECT_EQ(testing::Fingerprint(path), before);
        testing::AllowRemoval(path);
    }
}

// A lock file its writer left behind (killed while it held the lock) holds no one's lock, and the
// next save clears it away.
TEST_F(IniFileTest, EmptyLockFileLeftBehindDoesNotRefuseTheSave) {
    WriteBytes(dir_ / "KUGIDAMA.INI.lock", "");
    Settings settings;
    DefaultSettings(settings);
    settings.allcount = 12;
    SaveSettings(settings, path_);
    Settings loaded;
    LoadOrDefaultSettings(loaded, path_);
    EXPECT_EQ(loaded.allcount, 12);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "KUGIDAMA.INI.lock"));
    EXPECT_EQ(NamesIn(dir_.Path()), std::vector<std::string>{"KUGIDAMA.INI"})
        << "no temporary or lock file left behind";
}

// A lock that cannot be taken says why, in the system's words: the viewer has to know whether the
// disk is full, the folder read-only or something stands in the lock file's place.
TEST_F(IniFileTest, LockThatCannotBeTakenSaysWhy) {
    ASSERT_TRUE(std::filesystem::create_directory(dir_ / "KUGIDAMA.INI.lock"));
    Settings settings;
    DefaultSettings(settings);
    try {
        SaveSettings(settings, path_);
        ADD_FAILURE() << "save was not refused";
    } catch (const ProgramError& error) {
        ExpectMessage(error.what(), "KUGIDAMA.INI に書き込めません", path_);
#ifdef _WIN32
        constexpr std::uint32_t kInTheWay = 5;  // ERROR_ACCESS_DENIED
#else
        constexpr std::uint32_t kInTheWay = EISDIR;
#endif
        EXPECT_NE(std::string(error.what()).find(platform::SystemErrorText(kInTheWay)),
                  std::string::npos)
            << error.what();
    }
}

// A lock that a live process holds is still respected: the save waits for it, then gives up.
TEST_F(IniFileTest, LockHeldByAnotherWriterRefusesTheSave) {
    platform::ExclusiveFileLock::Refusal refusal;
    const auto held = platform::ExclusiveFileLock::Acquire(dir_ / "KUGIDAMA.INI.lock",
                                                           std::chrono::milliseconds(0), refusal);
    ASSERT_TRUE(held) << refusal.reason;
    ExpectSaveRefused(path_);
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(IniFileTest, DataDirectoryBlockedByAFile) {
    const std::filesystem::path blocker = dir_ / "not-a-directory";
    WriteBytes(blocker, "x");
    const std::filesystem::path path = blocker / "KUGIDAMA.INI";
    Settings settings;
    LoadOrDefaultSettings(settings, path);
    EXPECT_EQ(settings.digital, 1);
    ExpectSaveRefused(path);
    EXPECT_EQ(ReadBytes(blocker), "x");
}

// A write that runs out of room half-way (here: a file size limit, which refuses root as well)
// must leave the old file whole, with none of the new keys in it.
TEST_F(IniFileTest, RefusedWriteLeavesTheFileAsItWas) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit of a process to run out of room with";
#else
    std::string original = Join(kForeignLines);
    original += "[PADDING]\r\n" + std::string(4000, 'p') + "=1\r\n";
    WriteBytes(path_, original);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 2048;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ExpectSaveRefused(path_);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadBytes(path_), original);
    EXPECT_EQ(NamesIn(dir_.Path()), std::vector<std::string>{"KUGIDAMA.INI"})
        << "no temporary or lock file left behind";
#endif
}

TEST_F(IniFileTest, BinaryJunkIsReadAroundAndKept) {
    std::string junk;
    for (int byte = 255; byte >= 0; --byte) {
        junk += static_cast<char>(byte);
    }
    junk += "\r\n[KUGIDAMA-CONFIG]\r\ndigital=3\r\n" + junk;
    WriteBytes(path_, junk);

    Settings settings;
    LoadOrDefaultSettings(settings, path_);
    EXPECT_EQ(settings.digital, 3);
    SaveSettings(settings, path_);
    const std::string after = ReadBytes(path_);
    EXPECT_EQ(after.substr(0, 256), junk.substr(0, 256));
    EXPECT_NE(after.find(junk.substr(junk.size() - 256)), std::string::npos);
}

// Two processes (think: a saver closing while the settings dialog applies) save over and over at
// the same time. Each also keeps a key of its own; none of either's writes may be lost. (On
// Windows two threads stand in for the processes: the lock is an open shared with nobody, which
// keeps out another handle of the same process just as one of another process.)
TEST_F(IniFileTest, TwoProcessesSavingAtOnceLoseNothing) {
    WriteBytes(path_, Join(kForeignLines));
    constexpr int kRounds = 60;

#ifdef _WIN32
    std::vector<std::string> failures(2);
    std::vector<std::thread> writers;
    for (int i = 0; i < 2; ++i) {
        writers.emplace_back([this, i, &failures] {
            try {
                testing::WriteIniRounds(path_, i == 0 ? "A" : "B", kRounds);
            } catch (const ProgramError& error) {
                failures[static_cast<std::size_t>(i)] = error.what();
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(failures, std::vector<std::string>(2));
#else
    std::vector<pid_t> writers;
    for (const char* id : {"A", "B"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const std::string rounds = std::to_string(kRounds);
            ::execl(INI_WRITER_HELPER, INI_WRITER_HELPER, path_.c_str(), id, rounds.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        writers.push_back(child);
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
#endif

    const std::string file = ReadBytes(path_);
    ExpectForeignLinesKept(file);
    const IniText text(file);
    for (const char* id : {"A", "B"}) {
        const std::string section = std::string("WRITER-") + id;
        for (int round = 0; round < kRounds; ++round) {
            EXPECT_EQ(text.ReadInteger(section, "round" + std::to_string(round), -1), round)
                << section << " round " << round;
        }
    }
    std::size_t allcountLines = 0;
    for (std::size_t at = file.find("\nallcount="); at != std::string::npos;
         at = file.find("\nallcount=", at + 1)) {
        ++allcountLines;
    }
    EXPECT_EQ(allcountLines, 1u);
    EXPECT_EQ(text.ReadInteger("KUGIDAMA-FEVER", "allcount", -1), kRounds - 1);
}

}  // namespace
}  // namespace kugidama
