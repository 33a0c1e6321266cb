#include "core/storage/hit_history.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <set>
#include <string>

#include "core/engine/reel_motion.h"
#include "core/os/file_size_limit.h"
#include "core/records/program_error.h"
#include "core/records/reel_themes.h"
#include "tests/odd_data_files.h"

namespace kugidama {
namespace {

// The list box's view of a piece, decoded by the system's code page 932 converter rather than by
// anything of ours, so a wrong byte shows up as a wrong character.
std::string AsUtf8(const std::string& sjis) {
    return DecodeHitLine(sjis).toStdString();
}

struct SymbolCase {
    int theme;
    int symbol;
    const char* text;
};

TEST(HitSymbolPiece, NamesEachThemesSymbols) {
    const SymbolCase cases[] = {
        {1, 0, "⑫⑫⑫　 "},    {1, 1, "①①①　 "},    {1, 10, "⑩⑩⑩　 "},    {1, 11, "⑪⑪⑪　 "},
        {2, 0, "０００　 "}, {2, 9, "９９９　 "}, {2, 10, "ＦＦＦ　 "}, {2, 11, "ＶＶＶ　 "},
        {3, 0, "０００　 "}, {3, 7, "７７７　 "}, {3, 10, "⑩⑩⑩　 "},    {3, 11, "⑪⑪⑪　 "},
    };
    for (const SymbolCase& c : cases) {
        const std::string piece = HitSymbolPiece(c.theme, c.symbol);
        EXPECT_EQ(piece.size(), 9u) << "theme " << c.theme << " symbol " << c.symbol;
        EXPECT_EQ(AsUtf8(piece), c.text) << "theme " << c.theme << " symbol " << c.symbol;
    }
    // The circled numbers are the code page's own block starting at 0x8740.
    EXPECT_EQ(HitSymbolPiece(1, 1).substr(0, 2), "\x87\x40");
    EXPECT_EQ(HitSymbolPiece(1, 0).substr(0, 2), "\x87\x4B");
}

// Every theme of the table names each of its symbols with a character of its own, so a line tells
// which symbol made the hit.
TEST(HitSymbolPiece, EveryThemeOfTheTableNamesEachSymbolApart) {
    for (const ReelTheme& theme : kReelThemes) {
        std::set<QString> names;
        for (int symbol = 0; symbol < kSymbolsPerReel; ++symbol) {
            SCOPED_TRACE("theme " + std::to_string(theme.number) + " symbol " +
                         std::to_string(symbol));
            const QString piece = DecodeHitLine(HitSymbolPiece(theme.number, symbol));
            ASSERT_EQ(piece.size(), 5);
            const QString name = piece.left(1);
            EXPECT_NE(name, QStringLiteral("　"));
            EXPECT_NE(name, QStringLiteral("\uFFFD"));
            EXPECT_EQ(piece, name + name + name + QStringLiteral("　 "));
            names.insert(name);
        }
        EXPECT_EQ(names.size(), static_cast<std::size_t>(kSymbolsPerReel))
            << "theme " << theme.number;
    }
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

TEST(HitModePiece, TimeShortOnlyForTypeD) {
    struct Case {
        int speck;
        bool kakuhen;
        const char* text;
    };
    const Case cases[] = {
        {4, true, " 時短中 "},  {1, true, " 確変中 "},  {2, true, " 確変中 "},
        {3, true, " 確変中 "},  {5, true, " 確変中 "},  {9, true, " 確変中 "},
        {4, false, " 　　　 "}, {1, false, " 　　　 "},
    };
    for (const Case& c : cases) {
        const std::string piece = HitModePiece(c.speck, c.kakuhen);
        EXPECT_EQ(piece.size(), 8u) << c.speck;
        EXPECT_EQ(AsUtf8(piece), c.text) << "speck " << c.speck << " mode " << c.kakuhen;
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

TEST(BuildHitLine, CountComesFromTheDayWhenKeptElseFromThisRun) {
    Settings settings;
    settings.digital = 1;
    settings.speck = 1;
    settings.hamaricount = 321;

    settings.keep = true;
    EXPECT_EQ(AsUtf8(BuildHitLine(settings, 7, true, 7, TimeOfDay{9, 5, 7})),
              "⑦⑦⑦　   321 確変中  9:05:07");
    settings.keep = false;
    EXPECT_EQ(AsUtf8(BuildHitLine(settings, 7, false, 7, TimeOfDay{12, 0, 0})),
              "⑦⑦⑦　     7 　　　 12:00:00");
}

TEST(BuildHitLine, PiecesStandUnderTheColumnHeads) {
    Settings settings;
    settings.digital = 2;
    settings.speck = 4;
    settings.keep = true;
    settings.hamaricount = 1;
    // In bytes, Shift-JIS full-width characters are two bytes and two columns wide, so the byte
    // offsets are the columns: count ends at 14, mode word 16..21, time from 23, 30 in all.
    const std::string line = BuildHitLine(settings, 1, true, 3, TimeOfDay{9, 5, 7});
    ASSERT_EQ(line.size(), 30u);
    EXPECT_EQ(line.substr(9, 5), "    1");
    EXPECT_EQ(AsUtf8(line.substr(15, 6)), "時短中");
    EXPECT_EQ(line.substr(22), " 9:05:07");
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
        QByteArray bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", QByteArray(), {}},
        {"two lines", QByteArray("A\r\nB\r\n"), {"A", "B"}},
        {"no final CR LF", QByteArray("A\r\nB"), {"A", "B"}},
        {"0x1A ends the file",
         QByteArray("A\r\nB\r\n\x1A"
                    "C\r\n"),
         {"A", "B"}},
        {"0x1A inside a line",
         QByteArray("A\r\nB\x1A"
                    "C\r\n"),
         {"A", "B"}},
        {"0x1A first",
         QByteArray("\x1A"
                    "A\r\n"),
         {}},
        {"CR alone ends a line", QByteArray("A\rB\r\n"), {"A", "B"}},
        {"LF not after CR stays in the line", QByteArray("A\nB\r\n"), {"A\nB"}},
        {"empty lines", QByteArray("\r\n\r\nA\r\n"), {"", "", "A"}},
        {"CR at the very end", QByteArray("A\r"), {"A"}},
    };
    for (const Case& c : cases) {
        HitHistory history;
        ParseHitHistory(c.bytes, history);
        EXPECT_EQ(InUse(history), c.lines) << c.name;
    }
}

class HistoryFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Path() const { return dir_.filePath("KUGIDAMA.DAT"); }

    void Write(const QByteArray& bytes) const {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray Read() const {
        QFile file(Path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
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
    EXPECT_EQ(Read(), QByteArray());
}

TEST_F(HistoryFile, ReadsTheDaysLinesWithTheirBytesIntact) {
    const QByteArray line =
        "\x87\x40\x87\x40\x87\x40\x81\x40     1 \x81\x40\x81\x40\x81\x40  9:05:07";
    Write(line + "\r\n" + line);
    HitHistory history;
    LoadHitHistory(history, Path(), 3);
    ASSERT_EQ(history.count, 2);
    EXPECT_EQ(history.lines[1], line.toStdString());
    EXPECT_EQ(DecodeHitLine(history.lines[0]), QString::fromUtf8("①①①　     1 　　　  9:05:07"));
}

TEST_F(HistoryFile, LinesBeyondTheThousandthAreIgnored) {
    QByteArray bytes;
    for (int i = 1; i <= 1001; ++i) {
        bytes += QByteArray::number(i) + "\r\n";
    }
    Write(bytes);
    HitHistory history;
    LoadHitHistory(history, Path(), 1);
    ASSERT_EQ(history.count, 1000);
    EXPECT_EQ(history.lines[999], "1000");
}

TEST_F(HistoryFile, EmptyFileStaysEmpty) {
    Write(QByteArray());
    HitHistory history;
    LoadHitHistory(history, Path(), 4);
    EXPECT_EQ(history.count, 0);
    SaveHitHistory(history, Path());
    EXPECT_TRUE(QFile::exists(Path()));
    EXPECT_EQ(Read(), QByteArray());
}

TEST_F(HistoryFile, WritesEachLineWithCrLfAndNothingElse) {
    HitHistory history;
    AddHitLine(history, "one");
    AddHitLine(history, "");
    AddHitLine(history, "\x87\x4B");
    SaveHitHistory(history, Path());
    EXPECT_EQ(Read(), QByteArray("one\r\n\r\n\x87\x4B\r\n"));

    HitHistory again;
    LoadHitHistory(again, Path(), 1);
    EXPECT_EQ(InUse(again), InUse(history));
}

TEST_F(HistoryFile, CreatesTheDataDirectoryOnAFirstRun) {
    const QString path = dir_.filePath("new/KUGIDAMA.DAT");
    HitHistory history;
    AddHitLine(history, "x");
    SaveHitHistory(history, path);
    EXPECT_TRUE(QFile::exists(path));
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
        QTemporaryDir dir;
        const QString path = dir.filePath("KUGIDAMA.DAT");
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
        EXPECT_EQ(
            message.find(QDir::toNativeSeparators(path).toStdString() + " を読み込めません: "), 0u)
            << message;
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
            EXPECT_EQ(
                message.find(QDir::toNativeSeparators(path).toStdString() + " に書き込めません: "),
                0u)
                << message;
        }
        EXPECT_EQ(testing::Fingerprint(path), before);
        testing::AllowRemoval(path);
    }
}

// Under a file size limit the save fails and says so. Left to its default action, the limit's
// signal would end the whole program at the first byte too many, before anything is reported.
TEST_F(HistoryFile, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
    const QByteArray before = "kept\r\n";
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
}

// A write that runs out of room (here: the process's file-size limit, which holds even for root)
// must leave the list of the earlier runs as it was, not a cut-off file.
TEST_F(HistoryFile, FailedWriteKeepsThePreviousFile) {
    const QByteArray before = "kept line one\r\nkept line two\r\n";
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
}

}  // namespace
}  // namespace kugidama
