#include "qt/saver/hit_line_text.h"

#include <gtest/gtest.h>

#include <QString>
#include <set>
#include <string>

#include "core/engine/reel_motion.h"
#include "core/records/reel_themes.h"
#include "core/storage/hit_line.h"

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

TEST(DecodeHitLine, ReadsALineOfTheHistoryFile) {
    const std::string line =
        "\x87\x40\x87\x40\x87\x40\x81\x40     1 \x81\x40\x81\x40\x81\x40  9:05:07";
    EXPECT_EQ(DecodeHitLine(line), QString::fromUtf8("①①①　     1 　　　  9:05:07"));
}

}  // namespace
}  // namespace kugidama
