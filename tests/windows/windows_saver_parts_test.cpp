// The saver's Windows parts that stand on their own: the big-hit list's Shift-JIS lines as the list
// shows them, the settings file carried over from the Windows directory, where a sound file is
// looked for, and the sounds' set-up through the media system. Runs under wine
// (scripts/check-windows.sh).
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/os/win32/windows_directory_files.h"
#include "core/records/program_error.h"
#include "core/storage/data_files.h"
#include "windows/platform/wide_text.h"
#include "windows/saver/hit_list_panel.h"
#include "windows/saver/mci_sound_player.h"

namespace kugidama::win {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed at the end.
class TemporaryFolder {
  public:
    // The process id keeps parallel runs apart and the counter keeps the folders of one run apart.
    // A folder left under the same name by an earlier process is cleared first, so a test starts
    // with an empty one.
    TemporaryFolder() {
        path_ =
            fs::temp_directory_path() / ("kugidama-parts-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(counter_++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TemporaryFolder() {
        // The error_code overload is used because a destructor must not throw; a folder that
        // cannot be removed stays behind without failing the test.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    // Shared by all objects of the class and raised after use, so the first folder's name ends in
    // 0, the second's in 1.
    static inline int counter_ = 0;
    fs::path path_;
};

// Makes the missing parent folders itself, so a case can write into a folder it never created.
// Binary mode keeps \r\n as the two bytes given, and empty bytes still leave an empty file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Binary again, so the bytes compare equal to what WriteFile was given. A file that cannot be
// opened reads as an empty string, just like an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- The list's lines ---------------------------------------------------------------------------

struct LineCase {
    const char* what;
    std::string bytes;
    std::wstring shown;
};

// Shared by the decoding test and the panel test, so both hold to one table; each call builds a
// new vector. A literal is split after \x20 where a digit follows, since a hex escape takes every
// hex digit after it: "\x20" and "12:00:00" written as one would read \x2012 as a single
// character.
std::vector<LineCase> LineCases() {
    return {
        {"circled numbers of theme 1",
         "\x87\x42\x87\x42\x87\x42\x81\x40\x20\x20\x20\x20\x20\x31\x20\x8a\x6d\x95\xcf\x92\x86\x20"
         "\x20\x39\x3a\x30\x35\x3a\x30\x37",
         L"③③③　     1 確変中  9:05:07"},
        {"twelve, the circled number of symbol 0", "\x87\x4b", L"⑫"},
        {"full-width letters and blanks of theme 2",
         "\x82\x65\x82\x65\x82\x65\x81\x40\x20\x31\x32\x33\x34\x35\x20\x81\x40\x81\x40\x81\x40\x20"
         "12:00:00",
         L"ＦＦＦ　 12345 　　　 12:00:00"},
        {"full-width digits", "\x82\x4f\x82\x50\x82\x58", L"０１９"},
        {"a half-width line", "    12 abc", L"    12 abc"},
        {"half-width katakana", "\xb1\xb2\xb3", L"ｱｲｳ"},
        // Bytes that mean no character: the code page's stand-in (U+30FB, as Windows shows it),
        // and the rest of the line as it is.
        {"a double-byte code no character has", "1\x85\x40 2", L"1\u30fb 2"},
        {"a lead byte cut off at the end", "12\x82", L"12\u30fb"},
        {"an empty line", "", L""},
    };
}

// The decoder alone, without a window; the panel test below sends the same bytes through the list,
// so a failure there only points at the panel.
TEST(HitListLines, ShiftJisBytesAreShownAsWindowsDecodesThem) {
    for (const LineCase& c : LineCases()) {
        EXPECT_EQ(WideFromShiftJis(c.bytes), c.shown) << c.what;
    }
}

// A top-level window for the panel to live in, never shown.
class ParentWindow {
  public:
    // STATIC is a system window class, so nothing has to be registered. Without WS_VISIBLE the
    // window stays hidden, and a bare popup has no frame, so its client area is the full 640 by
    // 480.
    ParentWindow() {
        window_ = CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    // DestroyWindow takes child windows with it. The tests declare the parent before the panel, so
    // the panel is destroyed first, while its parent still exists.
    ~ParentWindow() { DestroyWindow(window_); }
    HWND Handle() const { return window_; }

  private:
    HWND window_;
};

TEST(HitListPanel, ListsTheLinesInTheirOrderAsDecoded) {
    ParentWindow parent;
    ASSERT_NE(parent.Handle(), nullptr);
    // Empty actions will do here: the test sends the panel no input.
    HitListPanel panel(GetModuleHandleW(nullptr), parent.Handle(), {});
    for (const LineCase& c : LineCases()) {
        panel.AddLine(c.bytes);
    }
    const std::vector<LineCase> cases = LineCases();
    // An assertion that ends the test, so the loop below does not ask for lines the list lacks.
    // The empty line counts as a line too.
    ASSERT_EQ(panel.LineCount(), static_cast<int>(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(panel.LineText(static_cast<int>(i)), cases[i].shown) << cases[i].what;
    }
}

// On a denser monitor the panel, its controls and its font grow with the DPI, and shrink back.
TEST(HitListPanel, GrowsWithTheMonitorsDpi) {
    ParentWindow parent;
    HitListPanel panel(GetModuleHandleW(nullptr), parent.Handle(), {});
    struct Case {
        UINT dpi;
        SIZE panel;
        RECT listBox;  // (96, 68), 253 x 149 at 96 DPI
        int lineHeight;
    };
    const Case cases[] = {
        {144, {536, 380}, {144, 102, 524, 326}, 20},
        {192, {714, 506}, {192, 136, 698, 434}, 26},
        {96, {357, 253}, {96, 68, 349, 217}, 13},
    };
    const HWND listBox = FindWindowExW(panel.Window(), nullptr, L"ListBox", nullptr);
    ASSERT_NE(listBox, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        panel.SetDpi(c.dpi);
        panel.SetUp({{0, 0}, "マシンスペック タイプＤ", "開始時刻 9:05:07"});
        EXPECT_EQ(panel.Size().cx, c.panel.cx);
        EXPECT_EQ(panel.Size().cy, c.panel.cy);
        RECT place;
        GetWindowRect(panel.Window(), &place);
        EXPECT_EQ(place.right - place.left, c.panel.cx);
        EXPECT_EQ(place.bottom - place.top, c.panel.cy);
        GetWindowRect(listBox, &place);
        MapWindowPoints(HWND_DESKTOP, panel.Window(), reinterpret_cast<POINT*>(&place), 2);
        EXPECT_EQ(place.left, c.listBox.left);
        EXPECT_EQ(place.top, c.listBox.top);
        EXPECT_EQ(place.right, c.listBox.right);
        EXPECT_EQ(place.bottom, c.listBox.bottom);
        EXPECT_EQ(SendMessageW(listBox, LB_GETITEMHEIGHT, 0, 0), c.lineHeight);
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(listBox, WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_EQ(font.lfHeight, -c.lineHeight);
    }
}

TEST(HitListPanel, IsHiddenAtStartAndPlacedWhereTheRunSays) {
    ParentWindow parent;
    HitListPanel panel(GetModuleHandleW(nullptr), parent.Handle(), {});
    // The style bit is read instead of calling IsWindowVisible, which also looks at the parents
    // and would answer false here in any case, because the parent is never shown.
    EXPECT_FALSE(GetWindowLongPtrW(panel.Window(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetParent(panel.Window()), parent.Handle());

    panel.SetUp({{141, 113}, "マシンスペック タイプＤ", "開始時刻 9:05:07"});
    RECT place;
    GetWindowRect(panel.Window(), &place);
    // GetWindowRect answers in screen coordinates while the place given to SetUp is relative to
    // the parent. The RECT is passed as two points, its top left and bottom right corners, so both
    // are converted.
    MapWindowPoints(HWND_DESKTOP, parent.Handle(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 141);
    EXPECT_EQ(place.top, 113);
    EXPECT_EQ(place.right - place.left, kListPanelWidth);
    EXPECT_EQ(place.bottom - place.top, kListPanelHeight);

    // Every theme's emblem is in the program's resources (decoded through COM); none is fine
    // as well.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const ReelTheme& theme : kReelThemes) {
        EXPECT_NO_THROW(panel.SetEmblem(&theme)) << theme.number;
    }
    EXPECT_NO_THROW(panel.SetEmblem(nullptr));
    // Only a successful CoInitializeEx is balanced, and that includes S_FALSE, when COM was
    // already initialised on this thread. After a failure there is nothing to undo.
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
}

// ---- The settings file of an earlier version
// ------------------------------------------------------

struct CarryOverCase {
    const char* what;
    const char* inWindowsFolder;  // KUGIDAMA.INI there; null for none
    const char* inDataFolder;     // KUGIDAMA.INI there; null for none
    // True stands for a folder named by KUGIDAMA_DIR; nothing is then carried over into it.
    bool folderChosen;
    const char* expected;  // the data folder's KUGIDAMA.INI afterwards; null for none
};

// Each case runs in its own folder tree, with the places handed over as plain paths, so the
// machine's real Windows directory and data folder play no part.
TEST(SettingsCarryOver, CopiesTheWindowsDirectorysSettingsOnceAndKeepsTheOriginal) {
    const CarryOverCase cases[] = {
        {"no settings file anywhere", nullptr, nullptr, false, nullptr},
        {"only in the Windows directory", "[KUGIDAMA-CONFIG]\r\nspeck=4\r\n", nullptr, false,
         "[KUGIDAMA-CONFIG]\r\nspeck=4\r\n"},
        {"in both: the viewer's own stays", "[KUGIDAMA-CONFIG]\r\nspeck=4\r\n",
         "[KUGIDAMA-CONFIG]\r\nspeck=2\r\n", false, "[KUGIDAMA-CONFIG]\r\nspeck=2\r\n"},
        {"only in the data folder", nullptr, "[KUGIDAMA-CONFIG]\r\nspeck=2\r\n", false,
         "[KUGIDAMA-CONFIG]\r\nspeck=2\r\n"},
        {"KUGIDAMA_DIR names the folder", "[KUGIDAMA-CONFIG]\r\nspeck=4\r\n", nullptr, true,
         nullptr},
        {"an empty file is still the viewer's file", "", nullptr, false, ""},
    };
    for (const CarryOverCase& c : cases) {
        TemporaryFolder folder;
        const fs::path windows = folder.Path() / "windows";
        const fs::path data = folder.Path() / "appdata" / "kugidama";
        // Only the Windows folder is made here. The data folder, two levels deep, is missing
        // unless the case writes a file there, so a carry-over has to create it before it can
        // copy.
        fs::create_directories(windows);
        if (c.inWindowsFolder != nullptr) {
            WriteFile(windows / "KUGIDAMA.INI", c.inWindowsFolder);
        }
        if (c.inDataFolder != nullptr) {
            WriteFile(data / "KUGIDAMA.INI", c.inDataFolder);
        }
        const platform::DataFolderPlaces places{data, windows, c.folderChosen};

        // An empty string means there is no problem to tell. That holds as well when there was
        // nothing to copy or the copy was not wanted.
        EXPECT_EQ(platform::CarryOverSettingsFile(places), "") << c.what;
        // A second start finds the copy and leaves it.
        EXPECT_EQ(platform::CarryOverSettingsFile(places), "") << c.what;

        if (c.expected == nullptr) {
            EXPECT_FALSE(fs::exists(data / "KUGIDAMA.INI")) << c.what;
        } else {
            EXPECT_EQ(ReadFile(data / "KUGIDAMA.INI"), c.expected) << c.what;
        }
        if (c.inWindowsFolder != nullptr) {
            // The settings are copied, not moved: the original must keep its bytes in every case
            // that had one.
            EXPECT_EQ(ReadFile(windows / "KUGIDAMA.INI"), c.inWindowsFolder) << c.what;
        }
        // No file under the .copying name may be left, whether or not a copy was made.
        EXPECT_FALSE(fs::exists(data / "KUGIDAMA.INI.copying")) << c.what;
    }
}

TEST(SettingsCarryOver, AFolderNamedLikeTheSettingsFileIsNoSettingsFile) {
    TemporaryFolder folder;
    const fs::path windows = folder.Path() / "windows";
    const fs::path data = folder.Path() / "data";
    fs::create_directories(windows / "KUGIDAMA.INI");
    // A folder of that name counts as no settings file: no error is told, and nothing appears in
    // the data folder.
    EXPECT_EQ(platform::CarryOverSettingsFile({data, windows, false}), "");
    EXPECT_FALSE(fs::exists(data / "KUGIDAMA.INI"));
}

TEST(SettingsCarryOver, AFailedCopyIsToldAndLosesNothing) {
    TemporaryFolder folder;
    const fs::path windows = folder.Path() / "windows";
    // The data folder cannot be made: a file stands where it would be.
    const fs::path blocker = folder.Path() / "appdata";
    WriteFile(blocker, "not a folder");
    const fs::path data = blocker / "kugidama";
    WriteFile(windows / "KUGIDAMA.INI", "[KUGIDAMA-CONFIG]\r\nspeck=4\r\n");

    const std::string problem = platform::CarryOverSettingsFile({data, windows, false});
    // The message must name both the source and the destination. PathText turns the paths into
    // text for the search, and the whole message is printed when a part is missing.
    EXPECT_NE(problem.find(PathText(windows / "KUGIDAMA.INI")), std::string::npos) << problem;
    EXPECT_NE(problem.find(PathText(data / "KUGIDAMA.INI")), std::string::npos) << problem;
    EXPECT_NE(problem.find("unchanged"), std::string::npos) << problem;
    EXPECT_EQ(ReadFile(windows / "KUGIDAMA.INI"), "[KUGIDAMA-CONFIG]\r\nspeck=4\r\n");
    EXPECT_EQ(ReadFile(blocker), "not a folder");
}

// ---- Where the sound files are looked for
// ---------------------------------------------------------

enum class Holder { kNone, kData, kWindows };

struct SoundLookupCase {
    const char* what;
    bool inDataFolder;
    bool inWindowsFolder;
    bool folderInDataFolder;  // a folder of the sound file's name in the data folder
    bool folderChosen;
    Holder expected;
};

// Covers the search order and its two exceptions: a folder with the sound file's name does not
// count as the file, and with KUGIDAMA_DIR set the Windows directory is not searched at all.
TEST(SoundFileLookup, TheDataFolderFirstThenTheWindowsDirectory) {
    const SoundLookupCase cases[] = {
        {"nowhere", false, false, false, false, Holder::kNone},
        {"only in the data folder", true, false, false, false, Holder::kData},
        {"only in the Windows directory", false, true, false, false, Holder::kWindows},
        {"in both", true, true, false, false, Holder::kData},
        {"a folder of that name in the data folder", false, true, true, false, Holder::kWindows},
        {"KUGIDAMA_DIR set, only in the Windows directory", false, true, false, true,
         Holder::kNone},
        {"KUGIDAMA_DIR set, in both", true, true, false, true, Holder::kData},
    };
    for (const SoundLookupCase& c : cases) {
        TemporaryFolder folder;
        const fs::path data = folder.Path() / "data";
        const fs::path windows = folder.Path() / "windows";
        fs::create_directories(data);
        fs::create_directories(windows);
        if (c.inDataFolder) {
            // The lookup goes by the file being there, so four bytes that are no playable sound
            // are enough.
            WriteFile(data / kReachSoundFileName, "RIFF");
        }
        if (c.folderInDataFolder) {
            fs::create_directories(data / kReachSoundFileName);
        }
        if (c.inWindowsFolder) {
            WriteFile(windows / kReachSoundFileName, "RIFF");
        }
        // SoundFileFolders gives the folders in search order, and FirstFolderHolding returns the
        // folder, not the file's path; an empty path means that none holds it.
        const fs::path found = FirstFolderHolding(
            platform::SoundFileFolders({data, windows, c.folderChosen}), kReachSoundFileName);
        const fs::path expected = c.expected == Holder::kData      ? data
                                  : c.expected == Holder::kWindows ? windows
                                                                   : fs::path();
        EXPECT_EQ(found, expected) << c.what;
    }
}

// ---- The sounds' set-up
// ---------------------------------------------------------------------------

// A short WAV file: 16-bit mono PCM, a tenth of a second of a square wave.
std::string ShortWave() {
    constexpr std::uint32_t kRate = 8000;
    constexpr std::uint32_t kSamples = kRate / 10;
    // Appends the lowest byte first, as WAV files need, whatever the machine's own byte order:
    // 8000 is 0x1F40, so four bytes come out as 40 1F 00 00.
    const auto le = [](std::string& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    std::string wave = "RIFF";
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the
    // data chunk's header and the samples. With 800 samples of 2 bytes that is 36 + 1600 = 1636,
    // in a file of 1644 bytes.
    le(wave, 36 + kSamples * 2, 4);
    wave += "WAVEfmt ";
    le(wave, 16, 4);
    le(wave, 1, 2);          // PCM
    le(wave, 1, 2);          // mono
    le(wave, kRate, 4);      // samples per second
    le(wave, kRate * 2, 4);  // bytes per second
    le(wave, 2, 2);          // bytes per frame
    le(wave, 16, 2);         // bits per sample
    wave += "data";
    le(wave, kSamples * 2, 4);
    for (std::uint32_t i = 0; i < kSamples; ++i) {
        // The level changes every 10 samples, so a full wave takes 20, which is 400 Hz at 8000
        // samples a second. As signed 16-bit values the levels are -8192, which comes first, and
        // 8192.
        le(wave, (i / 10) % 2 != 0 ? 0x2000 : 0xE000, 2);
    }
    return wave;
}

// The media system's player: a WAV file opens, a file that is no sound is refused naming the file
// and in the media system's own words, and the device lets go of its file with the player.
TEST(MciSoundPlayer, OpensAWaveRefusesAnythingElseAndLetsGoOfItsFile) {
    const std::pair<const char*, bool> cases[] = {{"a wave", true}, {"no wave", false}};
    for (const auto& [what, wave] : cases) {
        TemporaryFolder folder;
        const fs::path file = folder.Path() / kReachSoundFileName;
        WriteFile(file, wave ? ShortWave() : "this is no sound");
        {
            MciSoundPlayer player;
            if (wave) {
                EXPECT_NO_THROW(player.Open(file)) << what;
            } else {
                try {
                    player.Open(file);
                    ADD_FAILURE() << what << ": no error";
                } catch (const ProgramError& error) {
                    const std::string lead =
                        PathText(file.filename()) + " を開けません (" + PathText(file) + ": ";
                    const std::string message = error.what();
                    EXPECT_EQ(message.substr(0, lead.size()), lead) << what << ": " << message;
                    EXPECT_GT(message.size(), lead.size() + 1) << what << ": " << message;
                }
            }
            // Starting it never fails, open or not.
            player.Rewind();
            player.Play();
            player.Stop();
        }
        std::error_code error;
        fs::remove(file, error);
        EXPECT_FALSE(error) << what << ": " << error.message();
    }
}

}  // namespace
}  // namespace kugidama::win
