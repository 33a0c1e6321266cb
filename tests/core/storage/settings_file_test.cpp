/*
 * Pins down how a Settings record goes to INI text and comes back: which keys are written and in
 * what order, how odd numbers are read, and when a file counts as holding no settings at all.
 * Unusual() gives a record whose values stand out, TextOf() turns it into INI text, and
 * UnusualWith() changes a single key in that text. The tests load such text, from memory or
 * through a file on disk, and compare mostly whole records, so a field that changes by mistake
 * shows up too. typex is the exception: loading passes it by.
 */
#include "core/storage/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/records/day_counters.h"
#include "core/storage/ini_file.h"
#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

Settings Defaults() {
    Settings settings;
    DefaultSettings(settings);
    return settings;
}

// Every field away from its default, so a test can tell "read" from "defaulted".
Settings Unusual() {
    Settings s;
    s.digital = 3;
    s.speck = 9;
    s.mousemove = false;
    s.mouseclick = false;
    s.mousedouble = false;
    s.keydown = false;
    s.checklist = true;
    s.dispinf = true;
    s.kakukeep = true;
    s.keep = true;
    s.sound = true;
    s.soundfever = true;
    s.soundreach = true;
    // A load leaves typex alone, so this has to be the false that a fresh Settings starts with;
    // true here would make the round trip in ReadsBackWhatWasSaved fail.
    s.typex = false;
    s.color = 7;
    s.kakustatus = true;
    s.fevercount = 12;
    s.hamaricount = -3;
    // The largest 32-bit signed number: one more, 2147483648, is read as 0 in the number rules
    // below.
    s.allcount = 2147483647;
    s.date = "2024/03/09";
    return s;
}

IniText TextOf(const Settings& settings) {
    IniText text;
    SaveSettings(settings, text);
    return text;
}

TEST(DefaultSettings, SetsEveryFieldTypexIncluded) {
    Settings settings = Unusual();
    // Unusual() leaves typex false, which is also its default; only from true can the test see
    // DefaultSettings set it.
    settings.typex = true;
    DefaultSettings(settings);

    // Fields not named here are expected as a new Settings holds them, typex false among them.
    Settings expected;
    expected.digital = 1;
    expected.speck = 1;
    expected.mousemove = true;
    expected.mouseclick = true;
    expected.mousedouble = true;
    expected.keydown = true;
    expected.color = 1;
    EXPECT_EQ(settings, expected);
}

// The saver on a new day and the dialog on new settings both start the day's play again: the
// counters and the mode go, every choice and the date stay.
TEST(ResetDayCounters, ClearsTheDaysCountersAndModeOnly) {
    Settings settings = Unusual();
    ResetDayCounters(settings);

    Settings expected = Unusual();
    expected.kakustatus = false;
    expected.fevercount = 0;
    expected.hamaricount = 0;
    expected.allcount = 0;
    EXPECT_EQ(settings, expected);
}

TEST(SaveSettings, FileFromNothingListsTheKeysInSaveOrder) {
    // The whole text is compared byte for byte, so key order, section order, CRLF line ends and 0
    // or 1 for the switches are all part of the format held here. A new key has to be added at its
    // place in this list.
    EXPECT_EQ(TextOf(Unusual()).Bytes(),
              "[KUGIDAMA-CONFIG]\r\n"
              "digital=3\r\n"
              "speck=9\r\n"
              "color=7\r\n"
              "dispinf=1\r\n"
              "sound=1\r\n"
              "soundfever=1\r\n"
              "soundreach=1\r\n"
              "kakukeep=1\r\n"
              "keep=1\r\n"
              "typex=0\r\n"
              "[KUGIDAMA-END]\r\n"
              "mousemove=0\r\n"
              "mouseclick=0\r\n"
              "mousedouble=0\r\n"
              "keydown=0\r\n"
              "checklist=1\r\n"
              "[KUGIDAMA-FEVER]\r\n"
              "kakustatus=1\r\n"
              "fevercount=12\r\n"
              "hamaricount=-3\r\n"
              "allcount=2147483647\r\n"
              "date=2024/03/09\r\n");
}

TEST(LoadSettings, ReadsBackWhatWasSaved) {
    Settings loaded;
    LoadSettings(loaded, TextOf(Unusual()));
    EXPECT_EQ(loaded, Unusual());
}

// A file holding every key of Unusual(), with one key's line replaced.
std::string UnusualWith(const std::string& section, const std::string& key,
                        const std::string& value) {
    IniText text = TextOf(Unusual());
    text.WriteString(section, key, value);
    return text.Bytes();
}

struct LoadCase {
    const char* name;
    std::string file;
    std::function<void(Settings&)> expect;  // turns Unusual() into what the file must load as
};

// Numbers in byte-sized fields keep their low 8 bits: 266 - 256 = 10, and -1 becomes 255. A
// counter that is unreadable or beyond 32 bits becomes 0, and an unreadable switch or speck takes
// its default. digital decides for the whole file: missing, unreadable or 0, it makes every field
// default. That check looks at the number before it is cut to 8 bits, so 256 passes as present and
// is then stored as 0, with the other keys still read.
TEST(LoadOrDefaultSettings, AppliesTheNumberRules) {
    const LoadCase cases[] = {
        {"color 266 keeps the low 8 bits", UnusualWith("KUGIDAMA-CONFIG", "color", "266"),
         [](Settings& s) { s.color = 10; }},
        {"color -1 keeps the low 8 bits", UnusualWith("KUGIDAMA-CONFIG", "color", "-1"),
         [](Settings& s) { s.color = 255; }},
        {"speck 265 keeps the low 8 bits", UnusualWith("KUGIDAMA-CONFIG", "speck", "265"),
         [](Settings& s) { s.speck = 9; }},
        {"digital 0x2 is hexadecimal", UnusualWith("KUGIDAMA-CONFIG", "digital", "0x2"),
         [](Settings& s) { s.digital = 2; }},
        {"digital $3 is hexadecimal", UnusualWith("KUGIDAMA-CONFIG", "digital", "$3"),
         [](Settings& s) { s.digital = 3; }},
        {"mousemove 2 is true", UnusualWith("KUGIDAMA-END", "mousemove", "2"),
         [](Settings& s) { s.mousemove = true; }},
        {"mousemove abc is its default, true", UnusualWith("KUGIDAMA-END", "mousemove", "abc"),
         [](Settings& s) { s.mousemove = true; }},
        {"checklist 0x1 is true", UnusualWith("KUGIDAMA-END", "checklist", "0x1"),
         [](Settings& s) { s.checklist = true; }},
        {"checklist abc is its default, false", UnusualWith("KUGIDAMA-END", "checklist", "abc"),
         [](Settings& s) { s.checklist = false; }},
        {"a counter that is not a number is 0", UnusualWith("KUGIDAMA-FEVER", "fevercount", "12x"),
         [](Settings& s) { s.fevercount = 0; }},
        {"a counter past 32 bits is 0", UnusualWith("KUGIDAMA-FEVER", "allcount", "2147483648"),
         [](Settings& s) { s.allcount = 0; }},
        {"typex 1 in the file changes nothing", UnusualWith("KUGIDAMA-CONFIG", "typex", "1"),
         [](Settings&) {}},
        {"date is taken as it stands", UnusualWith("KUGIDAMA-FEVER", "date", "令和6年"),
         [](Settings& s) { s.date = "令和6年"; }},
        {"a 100,000-character date is cut to 1023",
         UnusualWith("KUGIDAMA-FEVER", "date", std::string(100000, '9')),
         [](Settings& s) { s.date = std::string(1023, '9'); }},
        {"a NUL byte makes a number unreadable",
         UnusualWith("KUGIDAMA-CONFIG", "speck", std::string("2\0", 2)),
         [](Settings& s) { s.speck = 1; }},
        {"names match without regard to case",
         "[kugidama-config]\nDIGITAL=2\n[Kugidama-End]\nMouseMove=0\n",
         [](Settings& s) {
             // Only two keys are in this file, so all else must be at its default rather than as
             // in Unusual().
             s = Defaults();
             s.digital = 2;
             s.mousemove = false;
         }},
        {"digital 0 defaults everything", UnusualWith("KUGIDAMA-CONFIG", "digital", "0"),
         [](Settings& s) { s = Defaults(); }},
        {"digital abc defaults everything", UnusualWith("KUGIDAMA-CONFIG", "digital", "abc"),
         [](Settings& s) { s = Defaults(); }},
        {"digital empty defaults everything", UnusualWith("KUGIDAMA-CONFIG", "digital", ""),
         [](Settings& s) { s = Defaults(); }},
        {"digital 256 is present, and keeps its low 8 bits",
         UnusualWith("KUGIDAMA-CONFIG", "digital", "256"), [](Settings& s) { s.digital = 0; }},
        {"no digital key defaults everything", "[KUGIDAMA-END]\r\nmousemove=0\r\n",
         [](Settings& s) { s = Defaults(); }},
        {"keys missing from a present file take their defaults",
         "[KUGIDAMA-CONFIG]\r\ndigital=2\r\n",
         [](Settings& s) {
             s = Defaults();
             s.digital = 2;
         }},
    };

    testing::TemporaryFolder dir;
    ASSERT_TRUE(dir.IsValid());
    const std::filesystem::path path = dir / "KUGIDAMA.INI";
    for (const auto& c : cases) {
        testing::WriteBytes(path, std::string(c.file));

        // A case states only how its result differs from Unusual(); an empty function, as for
        // typex, means no difference.
        Settings expected = Unusual();
        c.expect(expected);
        Settings loaded;  // typex starts false, as in a fresh process
        LoadOrDefaultSettings(loaded, path);
        EXPECT_EQ(loaded, expected) << c.name;
    }
}

TEST(LoadSettings, LeavesTypexAsItWas) {
    const IniText text(UnusualWith("KUGIDAMA-CONFIG", "typex", "0"));
    Settings settings;
    settings.typex = true;
    LoadSettings(settings, text);
    EXPECT_TRUE(settings.typex);
}

TEST(SaveSettings, WritesTypexFalseWhateverTheFileSaid) {
    IniText text(UnusualWith("KUGIDAMA-CONFIG", "typex", "1"));
    // Its typex starts false and the load does not take over the 1, so the save back into the same
    // text turns the key to 0.
    Settings settings;
    LoadSettings(settings, text);
    SaveSettings(settings, text);
    EXPECT_EQ(text.Value("KUGIDAMA-CONFIG", "typex"), "0");
}

}  // namespace
}  // namespace kugidama
