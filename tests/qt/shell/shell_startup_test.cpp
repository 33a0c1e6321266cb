/*
 * Checks how command line arguments and the text of XSCREENSAVER_WINDOW become process-wide state,
 * how shutdown releases that state, and how a title is made from the program's path.
 * ShellStartup's results are read back from the shared Records() and from the platform's saver
 * flag, not only from its return value. Both outlive a single test, so each ShellStartup here is
 * paired with a ShellShutdown, and the tests that look at the flag first set it to a known value.
 */
#include "qt/shell/shell_startup.h"

#include <gtest/gtest.h>

#include "core/records/process_records.h"
#include "qt/platform/screen_saver_flag.h"

namespace kugidama {
namespace {

// One command line, without the program's own name, and what Records() must hold after it. An
// empty list is a start with no arguments; a list with one empty string is a separate case.
struct StartupCase {
    std::vector<std::string> arguments;
    RunMode mode;
    // Expected number from the second argument, 0 when there is none.
    std::int32_t previewParent;
};

TEST(ShellStartup, DecidesTheRunModeFromTheWholeFirstArgument) {
    // Only a slash or a single dash followed by exactly one letter (s, p, l or a, in either case)
    // leaves the settings mode, so "/s1", "/s " and "--s" all give rmConfig. The parent is read
    // from a separate second argument alone: "/c", "77" gives 77, but "/c:1234" gives 0.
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
        // Values left by the case before could hide a field that was not written. No case expects
        // -99, and rmSaver differs from the rmConfig that unknown arguments must give.
        Records().runMode = RunMode::rmSaver;
        Records().previewParent = -99;
        ShellStartup(c.arguments);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(Records().runMode, c.mode) << shown;
        EXPECT_EQ(Records().previewParent, c.previewParent) << shown;
        ShellShutdown();
    }
}

TEST(ShellStartup, WindowIdsAreHexWithPrefixOrDecimal) {
    // The whole text must be one number that fits 32 bits: 4294967295 passes, 4294967296 does not.
    // Without 0x the digits are decimal, so "1a00003" is refused, while 27262979 and 0x1a00003 are
    // the same window. Eleven digits are refused even where the value, 12, would fit.
    const struct {
        const char* text;
        // Holds no value for refused text. Zero is refused too, so an id that is returned is not
        // 0.
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"0x1a00003", 0x1a00003u},     {"0X1A00003", 0x1a00003u},   {"27262979", 27262979u},
        {"0xffffffff", 0xffffffffu},   {"4294967295", 4294967295u}, {"4294967296", std::nullopt},
        {"0x100000000", std::nullopt}, {"0", std::nullopt},         {"0x0", std::nullopt},
        {"0x", std::nullopt},          {"", std::nullopt},          {"1a00003", std::nullopt},
        {"-5", std::nullopt},          {"+5", std::nullopt},        {" 12", std::nullopt},
        {"12 ", std::nullopt},         {"0x12g", std::nullopt},     {"00000000012", std::nullopt},
    };
    for (const auto& c : cases) {
        // The quotes make the blanks in " 12" and "12 " visible in a failure message.
        EXPECT_EQ(WindowIdFromText(c.text), c.expected) << '"' << c.text << '"';
    }
}

// How each host starts its saver, and what the program makes of it.
TEST(ShellStartup, HostCommandLinesRunInTheHostsWindow) {
    using Kind = HostCommand::Kind;
    // Unset is a different input from a variable set to empty text, although "-root" runs with
    // window 0 for both.
    const std::optional<std::string> none;
    // A window on the command line wins over the variable: 0x10 is used where the variable says
    // 0x20. "-fps" and "--window" are accepted but do not ask for a run by themselves, so they
    // give kRun with 0x44 in the variable and kNone without it, while "-root" needs no variable.
    const struct {
        std::vector<std::string> arguments;
        std::optional<std::string> variable;
        Kind kind;
        // 0 when no window was named, which is still a valid kRun for "-root" alone.
        std::uint32_t window;
        RunMode mode;
    } cases[] = {
        // xscreensaver and xsecurelock: -root with the window in the variable (hex or decimal).
        {{"-root"}, "0x1a00003", Kind::kRun, 0x1a00003, RunMode::rmSaver},
        {{"--root"}, "27262979", Kind::kRun, 27262979, RunMode::rmSaver},
        {{"-root"}, none, Kind::kRun, 0, RunMode::rmSaver},
        {{"-root"}, "", Kind::kRun, 0, RunMode::rmSaver},
        // xscreensaver's settings preview names the window on the command line.
        {{"--window-id", "0x2c00007"}, none, Kind::kRun, 0x2c00007, RunMode::rmSaver},
        {{"-window-id", "46137351"}, none, Kind::kRun, 46137351, RunMode::rmSaver},
        {{"--window-id=0x2c00007"}, none, Kind::kRun, 0x2c00007, RunMode::rmSaver},
        {{"-root", "-window-id", "0x10"}, "0x20", Kind::kRun, 0x10, RunMode::rmSaver},
        // mate passes nothing but the variable.
        {{}, "0x3e00004", Kind::kRun, 0x3e00004, RunMode::rmSaver},
        // The usual hack options are taken and ignored.
        {{"-root", "-fps", "--visual", "TrueColor", "-install", "--mono"},
         none,
         Kind::kRun,
         0,
         RunMode::rmSaver},
        {{"--window", "-no-fps", "--visual=default"}, "0x44", Kind::kRun, 0x44, RunMode::rmSaver},
        {{"-fps"}, "0x44", Kind::kRun, 0x44, RunMode::rmSaver},
        // --help, also beside other options.
        {{"--help"}, none, Kind::kHelp, 0, RunMode::rmConfig},
        {{"-root", "-help"}, "0x44", Kind::kHelp, 0, RunMode::rmConfig},
        {{"-h"}, none, Kind::kHelp, 0, RunMode::rmConfig},
        // Bad input is reported, never taken for some other window.
        {{"-window-id"}, none, Kind::kBadArgument, 0, RunMode::rmConfig},
        {{"-window-id", "xyz"}, none, Kind::kBadArgument, 0, RunMode::rmConfig},
        {{"-window-id", "0"}, none, Kind::kBadArgument, 0, RunMode::rmConfig},
        {{"-root"}, "junk", Kind::kBadArgument, 0, RunMode::rmConfig},
        {{}, "junk", Kind::kBadArgument, 0, RunMode::rmConfig},
        {{"-root", "-delay", "5"}, none, Kind::kBadArgument, 0, RunMode::rmConfig},
        {{"-root", "stray"}, none, Kind::kBadArgument, 0, RunMode::rmConfig},
        // The Windows switches keep their meaning, whatever the variable says.
        {{"/s"}, "0x44", Kind::kNone, 0, RunMode::rmSaver},
        {{"/s", "1234"}, "0x44", Kind::kNone, 0, RunMode::rmSaver},
        {{"/p", "1234"}, "0x44", Kind::kNone, 0, RunMode::rmPreview},
        {{"-a"}, "0x44", Kind::kNone, 0, RunMode::rmPassword},
        {{"-S", "--root"}, none, Kind::kNone, 0, RunMode::rmSaver},
        // Without a host's window, the others still open the settings dialog.
        {{}, none, Kind::kNone, 0, RunMode::rmConfig},
        {{"/c"}, "0x44", Kind::kNone, 0, RunMode::rmConfig},
        {{"-fps"}, none, Kind::kNone, 0, RunMode::rmConfig},
        {{"--window"}, none, Kind::kNone, 0, RunMode::rmConfig},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += argument + ' ';
        }
        // Both inputs go into the message, since the same arguments give different results with
        // another variable.
        shown += "XSCREENSAVER_WINDOW=" + c.variable.value_or("(unset)");
        // Lowered first, so that a raised flag below is the work of this case.
        platform::SetScreenSaverRunning(false);
        const HostCommand host = ShellStartup(c.arguments, c.variable);
        EXPECT_EQ(host.kind, c.kind) << shown;
        EXPECT_EQ(Records().runMode, c.mode) << shown;
        // Kinds other than kRun must end with hostMode false and window 0. The "--help" row comes
        // right after a run in window 0x44, so a leftover would show here.
        EXPECT_EQ(Records().hostMode, c.kind == Kind::kRun) << shown;
        EXPECT_EQ(Records().hostWindow, c.window) << shown;
        // A run in a host's window counts as saver mode for the flag as well; help and bad
        // arguments must not raise it.
        EXPECT_EQ(platform::ScreenSaverRunningRaised(), c.mode == RunMode::rmSaver) << shown;
        if (c.kind == Kind::kRun) {
            // The id after "-window-id" is also the second argument, and 46137351 would read as a
            // plain decimal, so it must not end up as the preview parent too.
            EXPECT_EQ(Records().previewParent, 0) << shown;
        }
        if (c.kind == Kind::kBadArgument) {
            EXPECT_FALSE(host.message.empty()) << shown;
        }
        ShellShutdown();
    }
}

// The flag is up only between startup and shutdown, and only for the saver. The extra "1234" shows
// that a parent window makes no difference to this.
TEST(ShellStartup, RaisesTheSaverFlagOnlyInSaverMode) {
    const struct {
        const char* argument;
        bool raisedWhileRunning;
    } cases[] = {
        {"/s", true}, {"-S", true}, {"/p", false}, {"/l", false}, {"/a", false}, {"/c", false},
    };
    for (const auto& c : cases) {
        platform::SetScreenSaverRunning(false);
        ShellStartup({c.argument, "1234"});
        EXPECT_EQ(platform::ScreenSaverRunningRaised(), c.raisedWhileRunning) << c.argument;
        ShellShutdown();
        EXPECT_FALSE(platform::ScreenSaverRunningRaised()) << c.argument;
    }
}

// Another saver may hold the flag; the other modes must leave it alone, lowering included.
TEST(ShellShutdown, LeavesTheFlagAloneOutsideSaverMode) {
    for (const char* argument : {"/p", "/a", "/c"}) {
        // Stands in for the other saver. A startup or a shutdown that lowered the flag in these
        // modes would fail the check below.
        platform::SetScreenSaverRunning(true);
        ShellStartup({argument});
        ShellShutdown();
        EXPECT_TRUE(platform::ScreenSaverRunningRaised()) << argument;
    }
    // These modes leave the flag up, so the test lowers it itself; otherwise it would stay raised
    // for later tests in the same process.
    platform::SetScreenSaverRunning(false);
}

TEST(ShellShutdown, ReleasesTheHistoryLinesAndTheDate) {
    ShellStartup({"/s"});
    Records().hitHistory.lines[0] = "line";
    // With a count of 1000 this is the last line in use, so a shutdown that cleared only the front
    // of the history would be caught.
    Records().hitHistory.lines[999] = "line";
    Records().hitHistory.count = 1000;
    Records().settings.date = "2024/03/09";
    ShellShutdown();
    EXPECT_EQ(Records().hitHistory.count, 0);
    EXPECT_TRUE(Records().hitHistory.lines[0].empty());
    EXPECT_TRUE(Records().hitHistory.lines[999].empty());
    EXPECT_TRUE(Records().settings.date.empty());
}

TEST(ProgramTitle, KeepsTheFirstCharacterAndLowersTheRest) {
    // The folder and the last suffix are dropped and everything after the first character is
    // lowered: "/opt/a.b/KUGI.DAMA.SCR" leaves "KUGI.DAMA", which becomes "Kugi.dama". The first
    // character is not raised either, so "kugiDama.exe" keeps its small k.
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
        // Both sides are decoded as UTF-8 so that the Japanese name is compared as characters; it
        // has no letter case and must come out unchanged.
        EXPECT_EQ(ProgramTitle(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
    }
}

}  // namespace
}  // namespace kugidama
