// The Windows shell's decisions before any window: the run mode and preview parent from the
// command line as the system splits it, and the program title from the executable's name. Runs
// under wine (scripts/check-windows.sh).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/process_records.h"
#include "windows/platform/wide_text.h"
#include "windows/shell/program_title.h"
#include "windows/shell/shell_startup.h"

namespace kugidama::win {
namespace {

// Each test walks a table of inputs and expected results. Whole command lines go through
// ArgumentsOf first, so quoting and repeated blanks are tested along with the decision made from
// the split arguments. ShellStartup leaves its result in the shared Records(), which the tests
// therefore fill beforehand and read afterwards, with a ShellShutdown for each startup. The
// preview parent's number, the dialog's owner and the program title come back as return values
// instead.
struct StartupCase {
    std::wstring commandLine;
    RunMode mode;
    // Taken from the separate second argument whatever the mode: "/c 77" gives 77, while "/c:1234"
    // has no second argument and gives 0.
    std::int32_t previewParent;
};

// The switch is a slash or a hyphen and one letter of either case, and nothing more. "/s1", "--s"
// and a quoted "/s " with its blank all fall back to rmConfig, as does a full-width letter. The
// one longer form here, "/c:1234", ends in rmConfig too.
TEST(WindowsShellStartup, DecidesTheRunModeFromTheWholeFirstArgument) {
    const StartupCase cases[] = {
        {L"kugidama.scr", RunMode::rmConfig, 0},
        {L"kugidama.scr \"\"", RunMode::rmConfig, 0},
        {L"kugidama.scr /s", RunMode::rmSaver, 0},
        {L"kugidama.scr /S", RunMode::rmSaver, 0},
        {L"kugidama.scr -s", RunMode::rmSaver, 0},
        {L"kugidama.scr -S", RunMode::rmSaver, 0},
        {L"kugidama.scr /s 1234", RunMode::rmSaver, 1234},
        {L"\"C:\\Program Files\\kugidama.scr\" /s 1234", RunMode::rmSaver, 1234},
        {L"kugidama.scr \"/s\" \"1234\"", RunMode::rmSaver, 1234},
        {L"kugidama.scr   /s    1234  ", RunMode::rmSaver, 1234},
        {L"kugidama.scr /p 1234", RunMode::rmPreview, 1234},
        {L"kugidama.scr /P 1", RunMode::rmPreview, 1},
        {L"kugidama.scr -p", RunMode::rmPreview, 0},
        {L"kugidama.scr -P", RunMode::rmPreview, 0},
        {L"kugidama.scr /l 1234", RunMode::rmPreview, 1234},
        {L"kugidama.scr /L", RunMode::rmPreview, 0},
        {L"kugidama.scr -l", RunMode::rmPreview, 0},
        {L"kugidama.scr -L", RunMode::rmPreview, 0},
        {L"kugidama.scr /a 1234", RunMode::rmPassword, 1234},
        {L"kugidama.scr /A", RunMode::rmPassword, 0},
        {L"kugidama.scr -a", RunMode::rmPassword, 0},
        {L"kugidama.scr -A", RunMode::rmPassword, 0},
        {L"kugidama.scr /c", RunMode::rmConfig, 0},
        {L"kugidama.scr /c:1234", RunMode::rmConfig, 0},
        {L"kugidama.scr /C:1234", RunMode::rmConfig, 0},
        {L"kugidama.scr /c 77", RunMode::rmConfig, 77},
        {L"kugidama.scr /s1", RunMode::rmConfig, 0},
        {L"kugidama.scr /sx", RunMode::rmConfig, 0},
        {L"kugidama.scr --s", RunMode::rmConfig, 0},
        {L"kugidama.scr s", RunMode::rmConfig, 0},
        {L"kugidama.scr \" /s\"", RunMode::rmConfig, 0},
        {L"kugidama.scr \"/s \"", RunMode::rmConfig, 0},
        {L"kugidama.scr \\s", RunMode::rmConfig, 0},
        {L"kugidama.scr /x", RunMode::rmConfig, 0},
        {L"kugidama.scr /ｓ", RunMode::rmConfig, 0},
    };
    for (const StartupCase& c : cases) {
        Records().runMode = RunMode::rmSaver;
        // No row expects -99, so a startup that leaves the field unwritten fails even where 0 is
        // expected.
        Records().previewParent = -99;
        ShellStartup(ArgumentsOf(c.commandLine));
        const std::string shown = Utf8FromWide(c.commandLine);
        EXPECT_EQ(Records().runMode, c.mode) << shown;
        EXPECT_EQ(Records().previewParent, c.previewParent) << shown;
        ShellShutdown(nullptr);
    }
}

// The whole argument must be the number, with at most one sign and no blanks. A value out of range
// gives 0 and is neither clamped nor wrapped: 2147483647 is kept, 2147483648 becomes 0.
TEST(WindowsShellStartup, ReadsThePreviewParentAsASigned32BitDecimalNumber) {
    const struct {
        std::wstring argument;
        // The lowest value is written as -2147483647 - 1 because the minus is applied after the
        // literal, and 2147483648 alone does not fit an int.
        std::int32_t parent;
    } cases[] = {
        {L"1234", 1234},
        {L"+1234", 1234},
        {L"-1234", -1234},
        {L"0", 0},
        {L"2147483647", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"2147483648", 0},
        {L"abc", 0},
        {L"12ab", 0},
        {L"0x1234", 0},
        {L" 1234", 0},
        {L"1234 ", 0},
        {L"", 0},
        {L"--1", 0},
        {L"１２３４", 0},  // full-width digits are no number for the control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewParentFromArgument(c.argument), c.parent) << Utf8FromWide(c.argument);
    }
}

// The settings dialog's owner, from the forms the Screen Saver Settings and other hosts use; a
// handle of no window that exists (any more) is none.
TEST(WindowsShellStartup, ReadsTheSettingsDialogsOwnerOnlyWhenItIsAWindow) {
    const HWND live = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(live, nullptr);
    // Made while the first window still exists, so the two handles differ.
    const HWND gone = CreateWindowExW(0, L"STATIC", L"gone", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    // The variable keeps the handle's value, which now names no window.
    DestroyWindow(gone);
    const auto number = [](HWND window) {
        return std::to_wstring(reinterpret_cast<std::intptr_t>(window));
    };
    // Only the /c forms give an owner: after a colon or as the next argument. The same live handle
    // behind /s or /p gives none, and so does one with a minus or a letter before its digits.
    const struct {
        std::wstring commandLine;
        HWND owner;
    } cases[] = {
        {L"kugidama.scr /c:" + number(live), live},
        {L"kugidama.scr /C:" + number(live), live},
        {L"kugidama.scr -c:" + number(live), live},
        {L"kugidama.scr /c " + number(live), live},
        {L"kugidama.scr /c:" + number(gone), nullptr},
        {L"kugidama.scr /c:0", nullptr},
        {L"kugidama.scr /c:-" + number(live), nullptr},
        {L"kugidama.scr /c:x" + number(live), nullptr},
        {L"kugidama.scr /c:", nullptr},
        {L"kugidama.scr /c", nullptr},
        {L"kugidama.scr", nullptr},
        {L"kugidama.scr /cx:" + number(live), nullptr},
        {L"kugidama.scr /s " + number(live), nullptr},
        {L"kugidama.scr /p " + number(live), nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigOwnerFromArguments(ArgumentsOf(c.commandLine)), c.owner)
            << Utf8FromWide(c.commandLine);
    }
    // The window has to outlast the loop, since the rows with its number expect it to exist.
    DestroyWindow(live);
}

// Records() outlives a single run, so what is put there before the startup must be empty after the
// shutdown.
TEST(WindowsShellStartup, ReleasesTheDaysLinesAndDateAtShutdown) {
    Records().hitHistory.lines[0] = "line";
    Records().hitHistory.count = 1;
    Records().settings.date = "2026/12/16";
    ShellStartup(ArgumentsOf(L"kugidama.scr /c"));
    ShellShutdown(nullptr);
    EXPECT_EQ(Records().hitHistory.count, 0);
    EXPECT_TRUE(Records().hitHistory.lines[0].empty());
    EXPECT_TRUE(Records().settings.date.empty());
}

// Both kinds of slash end the folder part, and only the last extension is cut: "Hall.v2.SCR" gives
// "Hall.v2". A dot in a folder's name does not count, and a leading dot is the first character, so
// ".SCR" becomes ".scr". The first character is not raised either: "kugidama" stays as it is.
// Full-width letters are lowered like the others.
TEST(WindowsProgramTitle, KeepsTheFirstCharacterAndLowersTheRest) {
    const struct {
        std::wstring path;
        std::wstring title;
    } cases[] = {
        {L"C:\\Windows\\System32\\KUGIDAMA.SCR", L"Kugidama"},
        {L"C:\\Windows\\System32\\kugidama.scr", L"kugidama"},
        {L"D:/games/KuGiDaMa.exe", L"Kugidama"},
        {L"KUGIDAMA", L"Kugidama"},
        {L"C:\\saver.d\\KUGIDAMA", L"Kugidama"},
        {L"C:\\x\\Hall.v2.SCR", L"Hall.v2"},
        {L"C:\\x\\.SCR", L".scr"},
        {L"C:\\x\\K", L"K"},
        {L"C:\\x\\ＫＵＧＩ.SCR", L"Ｋｕｇｉ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgramTitleOf(c.path), c.title) << Utf8FromWide(c.path);
    }
}

}  // namespace
}  // namespace kugidama::win
