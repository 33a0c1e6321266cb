/*
 * Checks the way from the command line to the run mode and preview parent in the shared Records(),
 * the raising and lowering of the saver flag around a run, and the title made from the program's
 * path. Each test that calls ShellStartup ends the run with ShellShutdown, because the records and
 * the flag belong to the process and would carry over into the next case. The number parser and
 * the title function are called directly and need no startup.
 */
#include "shell/shell_startup.h"

#include <gtest/gtest.h>

#include "platform/screen_saver_flag.h"
#include "shell/process_records.h"

namespace kugidama {
namespace {

// Arguments as given after the program's name, with the mode and parent that ShellStartup must
// store for them.
struct StartupCase {
    std::vector<std::string> arguments;
    RunMode mode;
    std::int32_t previewParent;
};

TEST(ShellStartup, DecidesTheRunModeFromTheWholeFirstArgument) {
    // The first argument has to match as a whole, which is why near misses such as "s", " /s" and
    // "\\s" sit beside the real switches. Whatever does not match opens the settings mode instead
    // of failing, and a second argument is stored there as well: "/c", "77" gives 77.
    const StartupCase cases[] = {
        {{}, RunMode::rmConfig, 0},
        {{""}, RunMode::rmConfig, 0},
        {{"/s"}, RunMode::rmSaver, 0},
        {{"/S"}, RunMode::rmSaver, 0},
        {{"-s"}, RunMode::rmSaver, 0},
        {{"-S"}, RunMode::rmSaver, 0},
        {{"/s", "1234"}, RunMode::rmSaver, 1234},
        {{"/p", "1234"}, RunMode::rmPreview, 1234},
        {{"/P", "1"}, RunMode::rmPreview, 1},
        {{"-p"}, RunMode::rmPreview, 0},
        {{"-P"}, RunMode::rmPreview, 0},
        {{"/l", "1234"}, RunMode::rmPreview, 1234},
        {{"/L"}, RunMode::rmPreview, 0},
        {{"-l"}, RunMode::rmPreview, 0},
        {{"-L"}, RunMode::rmPreview, 0},
        {{"/a", "1234"}, RunMode::rmPassword, 1234},
        {{"/A"}, RunMode::rmPassword, 0},
        {{"-a"}, RunMode::rmPassword, 0},
        {{"-A"}, RunMode::rmPassword, 0},
        {{"/c"}, RunMode::rmConfig, 0},
        {{"/c:1234"}, RunMode::rmConfig, 0},
        {{"/c", "77"}, RunMode::rmConfig, 77},
        {{"/s1"}, RunMode::rmConfig, 0},
        {{"/sx"}, RunMode::rmConfig, 0},
        {{"--s"}, RunMode::rmConfig, 0},
        {{"s"}, RunMode::rmConfig, 0},
        {{" /s"}, RunMode::rmConfig, 0},
        {{"/s "}, RunMode::rmConfig, 0},
        {{"\\s"}, RunMode::rmConfig, 0},
        {{"/x"}, RunMode::rmConfig, 0},
    };
    for (const auto& c : cases) {
        Records().runMode = RunMode::rmSaver;
        // A number no case expects, so a parent that ShellStartup left unwritten cannot pass as 0.
        Records().previewParent = -99;
        ShellStartup(c.arguments);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(Records().runMode, c.mode) << shown;
        EXPECT_EQ(Records().previewParent, c.previewParent) << shown;
        ShellShutdown();
    }
}

TEST(ShellStartup, SecondArgumentIsASigned32BitDecimalOrZero) {
    // Text that is not a decimal number from end to end gives 0, with no partial result: "12abc"
    // is not 12. Out of range also gives 0 rather than the nearest limit or a wrapped value, so
    // 2147483648 does not turn negative. A sign and leading zeros are allowed, blanks are not.
    const struct {
        const char* text;
        // 0 stands for refused text as well as for a real "0"; the result does not tell them
        // apart.
        std::int32_t expected;
    } cases[] = {
        {"1234", 1234},
        {"0", 0},
        {"+12", 12},
        {"-5", -5},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"4294967296", 0},
        {"99999999999999999999999", 0},
        {"abc", 0},
        {"12abc", 0},
        {"0x10", 0},
        {"$10", 0},
        {"1.5", 0},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {" 12", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewParentFromArgument(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ShellStartup, RaisesTheSaverFlagOnlyInSaverMode) {
    const struct {
        const char* argument;
        bool raisedWhileRunning;
    } cases[] = {
        {"/s", true}, {"-S", true}, {"/p", false}, {"/l", false}, {"/a", false}, {"/c", false},
    };
    for (const auto& c : cases) {
        // A flag still raised from elsewhere would make the modes that must not raise it fail.
        platform::SetScreenSaverRunning(false);
        ShellStartup({c.argument, "1234"});
        EXPECT_EQ(platform::ScreenSaverRunningRaised(), c.raisedWhileRunning) << c.argument;
        ShellShutdown();
        // For "/s" and "-S" this shows that shutdown lowers what startup raised; for the others
        // the flag has been down throughout.
        EXPECT_FALSE(platform::ScreenSaverRunningRaised()) << c.argument;
    }
}

// Another saver may hold the flag; the other modes must leave it alone, lowering included.
TEST(ShellShutdown, LeavesTheFlagAloneOutsideSaverMode) {
    for (const char* argument : {"/p", "/a", "/c"}) {
        platform::SetScreenSaverRunning(true);
        // Started without a second argument, so the mode alone decides that the flag is left as it
        // was.
        ShellStartup({argument});
        ShellShutdown();
        EXPECT_TRUE(platform::ScreenSaverRunningRaised()) << argument;
    }
    // Undoes the raise made in the loop, which ShellShutdown leaves in place for these modes.
    platform::SetScreenSaverRunning(false);
}

TEST(ShellShutdown, ReleasesTheHistoryLinesAndTheDate) {
    ShellStartup({"/s"});
    Records().hitHistory.lines[0] = "line";
    Records().hitHistory.lines[999] = "line";
    // The count covers both lines set above, the first and the last of 1000, so all of them count
    // as in use when shutdown runs.
    Records().hitHistory.count = 1000;
    Records().settings.date = "2024/03/09";
    ShellShutdown();
    EXPECT_EQ(Records().hitHistory.count, 0);
    EXPECT_TRUE(Records().hitHistory.lines[0].empty());
    EXPECT_TRUE(Records().hitHistory.lines[999].empty());
    EXPECT_TRUE(Records().settings.date.empty());
}

TEST(ProgramTitle, KeepsTheFirstCharacterAndLowersTheRest) {
    // Only the last suffix goes, and a dot in a folder's name is not taken for one. A name without
    // a suffix stays whole: "KugiDama" gives "Kugidama".
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/lib/saver/KUGIDAMA.SCR", "Kugidama"},
        {"/home/me/build/kugidama", "kugidama"},
        {"kugiDama.exe", "kugidama"},
        {"KugiDama", "Kugidama"},
        {"/opt/a.b/KUGI.DAMA.SCR", "Kugi.dama"},
        {"/x/くぎだまホール.SCR", "くぎだまホール"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
    }
}

}  // namespace
}  // namespace kugidama
