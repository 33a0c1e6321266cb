#include "core/storage/hit_history.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/os/file_size_limit.h"
#include "core/os/file_system.h"
#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "tests/odd_data_files.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

// The circled numbers are the code page's own block starting at 0x8740. (What every piece reads
// as in the list box is checked where the list box decodes it, tests/qt/saver.)
TEST(HitSymbolPiece, CircledNumbersAreTheCodePagesOwn) {
    EXPECT_EQ(HitSymbolPiece(1, 1).substr(0, 2), "\x87\x40");
    EXPECT_EQ(HitSymbolPiece(1, 0).substr(0, 2), "\x87\x4B");
}

TEST(HitSymbolPiece, UnknownThemeOrSymbolKeepsTheWidth) {
    for (const auto& [theme, symbol] :
         {std::pair{0, 1}, std::pair{4, 1}, std::pair{1, 12}, std::pair{2, -1}}) {
        EXPECT_EQ(HitSymbolPiece(theme, symbol).size(), 9u);
    }
}

TEST(HitCountPiece, RightAlignsInFiveAndWritesLongerNumbersWhole) {
    const std::pair<int, const char*> cases[] = {
        {1, "    1"}, {42, "   42"}, {12345, "12345"}, {123456, "123456"}, {0, "    0"},
    };
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(HitCountPiece(count), text) << count;
    }
}

TEST(HitTimePiece, OneDigitHourGetsABlankInFront) {
    const std::pair<TimeOfDay, const char*> cases[] = {
        {{9, 5, 7}, " 9:05:07"},
        {{12, 0, 0}, "12:00:00"},
        {{0, 0, 0}, " 0:00:00"},
        {{23, 59, 59}, "23:59:59"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(HitTimePiece(time), text);
    }
}

TEST(AddHitLine, StopsAtTheThousandthLine) {
    HitHistory history;
    for (int i = 0; i < HitHistory::kCapacity; ++i) {
        ASSERT_TRUE(AddHitLine(history, std::to_string(i)));
    }
    EXPECT_FALSE(AddHitLine(history, "one too many"));
    EXPECT_EQ(history.count, HitHistory::kCapacity);
    EXPECT_EQ(history.lines.back(), "999");
}

std::vector<std::string> InUse(const HitHistory& history) {
    return {history.lines.begin(), history.lines.begin() + history.count};
}

TEST(ParseHitHistory, ReadingRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", std::string(), {}},
        {"two lines", std::string("A\r\nB\r\n"), {"A", "B"}},
        {"no final CR LF", std::string("A\r\nB"), {"A", "B"}},
        {"0x1A ends the file",
         std::string("A\r\nB\r\n\x1A"
                     "C\r\n"),
         {"A", "B"}},
        {"0x1A inside a line",
         std::string("A\r\nB\x1A"
                     "C\r\n"),
         {"A", "B"}},
        {"0x1A first",
         std::string("\x1A"
                     "A\r\n"),
         {}},
        {"CR alone ends a line", std::string("A\rB\r\n"), {"A", "B"}},
        {"LF not after CR stays in the line", std::string("A\nB\r\n"), {"A\nB"}},
        {"empty lines", std::string("\r\n\r\nA\r\n"), {"", "", "A"}},
        {"CR at the very end", std::string("A\r"), {"A"}},
    };
    for (const Case& c : cases) {
        HitHistory history;
        ParseHitHistory(c.bytes, history);
        EXPECT_EQ(InUse(history), c.lines) << c.name;
    }
}

class HistoryFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.IsValid()); }

    std::filesystem::path Path() const { return dir_ / "KUGIDAMA.DAT"; }

    void Write(const std::string& bytes) const { testing::WriteBytes(Path(), bytes); }

    std::string Read() const { return testing::ReadBytes(Path()); }

    testing::TemporaryFolder dir_;
};

TEST_F(HistoryFile, MissingFileGivesAnEmptyList) {
    HitHistory history;
    history.count = 5;
    LoadHitHistory(history, Path(), 10);
    EXPECT_EQ(history.count, 0);
}

TEST_F(HistoryFile, FileOfAnEarlierDayIsNotReadAndIsOverwritten) {
    Write("A\r\nB\r\n");
    HitHistory history;
    LoadHitHistory(history, Path(), 0);
    EXPECT_EQ(history.count, 0);
    SaveHitHistory(history, Path());
    EXPECT_EQ(Read(), std::string());
}

TEST_F(HistoryFile, ReadsTheDaysLinesWithTheirBytesIntact) {
    const std::string line =
        "\x87\x40\x87\x40\x87\x40\x81\x40     1 \x81\x40\x81\x40\x81\x40  9:05:07";
    Write(line + "\r\n" + line);
    HitHistory history;
    LoadHitHistory(history, Path(), 3);
    ASSERT_EQ(history.count, 2);
    EXPECT_EQ(history.lines[0], line);
    EXPECT_EQ(history.lines[1], line);
}

TEST_F(HistoryFile, LinesBeyondTheThousandthAreIgnored) {
    std::string bytes;
    for (int i = 1; i <= 1001; ++i) {
        bytes += std::to_string(i) + "\r\n";
    }
    Write(bytes);
    HitHistory history;
    LoadHitHistory(history, Path(), 1);
    ASSERT_EQ(history.count, 1000);
    EXPECT_EQ(history.lines[999], "1000");
}

TEST_F(HistoryFile, EmptyFileStaysEmpty) {
    Write(std::string());
    HitHistory history;
    LoadHitHistory(history, Path(), 4);
    EXPECT_EQ(history.count, 0);
    SaveHitHistory(history, Path());
    EXPECT_TRUE(std::filesystem::exists(Path()));
    EXPECT_EQ(Read(), std::string());
}

TEST_F(HistoryFile, WritesEachLineWithCrLfAndNothingElse) {
    HitHistory history;
    AddHitLine(history, "one");
    AddHitLine(history, "");
    AddHitLine(history, "\x87\x4B");
    SaveHitHistory(history, Path());
    EXPECT_EQ(Read(), std::string("one\r\n\r\n\x87\x4B\r\n"));

    HitHistory again;
    LoadHitHistory(again, Path(), 1);
    EXPECT_EQ(InUse(again), InUse(history));
}

TEST_F(HistoryFile, CreatesTheDataDirectoryOnAFirstRun) {
    const std::filesystem::path path = dir_ / "new" / "KUGIDAMA.DAT";
    HitHistory history;
    AddHitLine(history, "x");
    SaveHitHistory(history, path);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// Something in the history file's place that the program never wrote is reported at once (a pipe
// would hold the read for ever, /dev/zero never ends, a gigabyte would take all memory) and left
// exactly as it is, by the read and by a save alike.
TEST_F(HistoryFile, WhatIsNoHistoryFileIsReportedAndLeftAlone) {
    for (const auto& c : testing::AllOddFiles()) {
        SCOPED_TRACE(c.name);
        if (!testing::OddFileShowsHere(c.kind)) {
            continue;  // permissions do not refuse root
        }
        testing::TemporaryFolder dir;
        const std::filesystem::path path = dir / "KUGIDAMA.DAT";
        ASSERT_TRUE(testing::PutOddFile(c.kind, path, "A\r\nB\r\n"));
        const std::string before = testing::Fingerprint(path);

        HitHistory history;
        history.count = 5;
        std::string message;
        try {
            LoadHitHistory(history, path, 1);
        } catch (const ProgramError& error) {
            message = error.what();
        }
        EXPECT_EQ(message.find(PathText(path) + " を読み込めません: "), 0u) << message;
        EXPECT_EQ(history.count, 0);

        // The save may replace a regular file (the saver decides whether it should); anything
        // else it must refuse.
        const bool regular =
            c.kind == testing::OddFile::kHugeFile || c.kind == testing::OddFile::kNoPermission;
        if (!regular && c.writableByTests) {
            AddHitLine(history, "new line");
            message.clear();
            try {
                SaveHitHistory(history, path);
            } catch (const ProgramError& error) {
                message = error.what();
            }
            EXPECT_EQ(message.find(PathText(path) + " に書き込めません: "), 0u) << message;
        }
        EXPECT_EQ(testing::Fingerprint(path), before);
        testing::AllowRemoval(path);
    }
}

// Under a file size limit the save fails and says so. Left to its default action, the limit's
// signal would end the whole program at the first byte too many, before anything is reported.
TEST_F(HistoryFile, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has neither a file size limit of a process nor its signal";
#else
    const std::string before = "kept\r\n";
    Write(before);
    HitHistory history;
    for (int i = 0; i < 200; ++i) {
        AddHitLine(history, std::string(28, 'x'));
    }
    // In a child process: the signal's disposition and the limit are the whole process's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::LetFileSizeLimitFailWrites();
        struct rlimit tight {};
        ::getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &tight);
        try {
            SaveHitHistory(history, Path());
        } catch (const ProgramError&) {
            ::_exit(0);  // refused and reported
        }
        ::_exit(1);  // taken as written
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(), before);
#endif
}

// A write that runs out of room (here: the process's file-size limit, which holds even for root)
// must leave the list of the earlier runs as it was, not a cut-off file.
TEST_F(HistoryFile, FailedWriteKeepsThePreviousFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit of a process to run out of room with";
#else
    const std::string before = "kept line one\r\nkept line two\r\n";
    Write(before);
    HitHistory history;
    for (int i = 0; i < 200; ++i) {
        AddHitLine(history, std::string(28, 'x'));
    }

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    std::string message;
    try {
        SaveHitHistory(history, Path());
    } catch (const ProgramError& error) {
        message = error.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    // The viewer learns which file and why.
    EXPECT_NE(message.find("KUGIDAMA.DAT"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    EXPECT_EQ(Read(), before);
#endif
}

}  // namespace
}  // namespace kugidama
