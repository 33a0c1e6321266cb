/*
 * Checks in memory, with no file involved, how INI text is parsed, searched and edited. Number
 * parsing is tested on bare strings first, then lookups through IniText, which ReadInteger and
 * ReadBool turn into numbers or a caller's default, and last the writes. Each write case compares
 * the complete resulting bytes, so a changed line end or a moved line fails as surely as a wrong
 * value. The write tests also read back through the same lookups, so they lean on the reading
 * rules checked before them.
 */
#include "core/storage/ini_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kugidama {
namespace {

// An expected nullopt means that the text is refused as a whole; no leading part of it is used, so
// "1.5" does not become 1.
struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

TEST(ParseProfileInteger, FollowsTheProfileReaderRules) {
    // Decimal text must fit a signed 32-bit number, while hexadecimal text may fill all 32 bits
    // and is then taken as two's complement: 0xFFFFFFFF gives -1 and 0x80000000 gives INT32_MIN,
    // but a ninth significant digit, as in 0x100000000, is refused. A minus sign may stand before
    // the $ form but not before 0x.
    const IntegerCase cases[] = {
        {"0", 0},
        {"12", 12},
        {"00012", 12},
        {"-5", -5},
        {"+7", 7},
        {"0x2", 2},
        {"0X1f", 31},
        {"0x0000000A", 10},
        {"$10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"0xFFFFFFFF", -1},
        {"0x80000000", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"0x100000000", std::nullopt},
        {"$100000000", std::nullopt},
        {"0x", std::nullopt},  // too short to be hexadecimal, and not decimal either
        {"0xG", std::nullopt},
        {"-0x10", std::nullopt},
        {"$", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"--1", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"5 ", std::nullopt},
        {" 5", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseProfileInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(IniTextRead, FindsValuesTheWayTheProfileReaderDoes) {
    // Section and key names match without regard to case, so [One] and [one] are two sections of
    // one name here. Blanks around names and values are dropped, and one pair of matching quotes
    // is removed, whereas a lone opening quote stays in the value.
    const IniText text(
        "top=outside any section\r\n"
        "[One]\r\n"
        "plain=value\r\n"
        "  spaced  =  padded value  \r\n"
        "MiXeD=case\r\n"
        "quoted=\"in quotes\"\r\n"
        "single='x'\r\n"
        "half=\"open\r\n"
        "empty=\r\n"
        ";comment=not a key\r\n"
        "twice=first\r\n"
        "twice=second\r\n"
        "equals=a=b\r\n"
        "[one]\r\n"
        "late=from the second [one]\r\n"
        "[ two ]\n"
        "lf=only\n"
        "last=no line end");

    // nullopt means that the key is not found, which differs from a key with nothing after its
    // equals sign: that one yields an empty string.
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"One", "plain", "value"},
        {"ONE", "PLAIN", "value"},
        {"one", "spaced", "padded value"},
        {"One", "mixed", "case"},
        {"One", "quoted", "in quotes"},
        {"One", "single", "x"},
        {"One", "half", "\"open"},
        {"One", "empty", ""},
        {"One", ";comment", std::nullopt},
        {"One", "twice", "first"},
        {"One", "equals", "a=b"},
        {"two", "lf", "only"},
        {"two", "last", "no line end"},
        {"One", "late", std::nullopt},  // only the first section of a name is read
        {"One", "top", std::nullopt},
        {"One", "lf", std::nullopt},
        {"Three", "plain", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text.Value(c.section, c.key), c.expected) << c.section << '/' << c.key;
    }
}

TEST(IniTextRead, CutsLongValuesTo1023Characters) {
    // Far longer than the limit, so the result must be exactly the first kIniValueReadLimit
    // characters, neither the default nor the whole value.
    const std::string longValue(100000, 'v');
    const IniText text("[S]\r\nk=" + longValue + "\r\n");
    EXPECT_EQ(text.ReadString("S", "k", ""), std::string(kIniValueReadLimit, 'v'));
}

TEST(IniTextRead, NumbersFallBackToTheDefault) {
    const IniText text("[S]\r\nnum=0x1F\r\nword=abc\r\nempty=\r\nzero=0\r\ntwo=2\r\n");
    EXPECT_EQ(text.ReadInteger("S", "num", 7), 31);
    EXPECT_EQ(text.ReadInteger("S", "word", 7), 7);
    EXPECT_EQ(text.ReadInteger("S", "empty", 7), 7);
    EXPECT_EQ(text.ReadInteger("S", "missing", 7), 7);
    // The same unreadable word is asked for with both defaults, which shows that the result is the
    // default itself and not a fixed answer. Any readable number other than 0 counts as true, as
    // the 2 below shows.
    EXPECT_TRUE(text.ReadBool("S", "word", true));
    EXPECT_FALSE(text.ReadBool("S", "word", false));
    EXPECT_FALSE(text.ReadBool("S", "zero", true));
    EXPECT_TRUE(text.ReadBool("S", "two", false));
}

// before and after are whole texts, line ends included.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniTextWrite, ChangesOnlyTheLineOfTheKey) {
    // A written line takes the caller's spelling of the key and ends in CR LF, whatever stood
    // there: "K = old \n" becomes "k=new\r\n", while its neighbours keep their bare LF.
    const WriteCase cases[] = {
        {"into an empty text", "", "S", "k", "1", "[S]\r\nk=1\r\n"},
        {"replaces in place, other lines untouched",
         "; note\n[S]\na=1\nK = old \nb=2\n\n[T]\nk=t\n", "s", "k", "new",
         "; note\n[S]\na=1\nk=new\r\nb=2\n\n[T]\nk=t\n"},
        {"adds after the section's last key, before the blank line",
         "[S]\r\na=1\r\n; trailing comment\r\n\r\n[T]\r\nx=1\r\n", "S", "k", "2",
         "[S]\r\na=1\r\nk=2\r\n; trailing comment\r\n\r\n[T]\r\nx=1\r\n"},
        {"adds right after a header with no keys", "[S]\r\n\r\n[T]\r\n", "S", "k", "2",
         "[S]\r\nk=2\r\n\r\n[T]\r\n"},
        {"adds a missing section at the end", "[S]\r\na=1\r\n", "T", "k", "3",
         "[S]\r\na=1\r\n[T]\r\nk=3\r\n"},
        {"ends an unterminated last line before adding", "[S]\r\na=1", "S", "k", "4",
         "[S]\r\na=1\r\nk=4\r\n"},
        {"ends an unterminated last line before a new section", "x=1", "S", "k", "5",
         "x=1\r\n[S]\r\nk=5\r\n"},
        {"replaces an unterminated last line", "[S]\r\nk=1", "S", "k", "6", "[S]\r\nk=6\r\n"},
        // A lone CR at the very end is half a line end: completing it must not put a second CR
        // into the value of the line before.
        {"completes a lone CR at the end before a new section", "[OTHER]\r\nfoo=bar\r", "S", "k",
         "9", "[OTHER]\r\nfoo=bar\r\n[S]\r\nk=9\r\n"},
        {"completes a lone CR at the end before a new key", "[S]\r\nfoo=bar\r", "S", "k", "9",
         "[S]\r\nfoo=bar\r\nk=9\r\n"},
        {"writes into the first of two sections of a name", "[S]\r\n[S]\r\nk=1\r\n", "S", "k", "7",
         "[S]\r\nk=7\r\n[S]\r\nk=1\r\n"},
        {"a line break cannot smuggle in another key", "", "S", "k", "v\r\n[X]\r\nevil=1",
         "[S]\r\nk=v\r\n"},
        {"a comment that looks like the key is left alone", "[S]\r\n;k=c\r\n", "S", "k", "8",
         "[S]\r\nk=8\r\n;k=c\r\n"},
    };
    for (const auto& c : cases) {
        IniText text(c.before);
        text.WriteString(c.section, c.key, c.value);
        EXPECT_EQ(text.Bytes(), c.after) << c.name;
        // Whatever else the text held reads exactly as before.
        const IniText original(c.before);
        // None of these keys is written by a case, so each must give the same answer in both
        // texts, including nullopt where the section or key is absent.
        for (const char* other : {"foo", "a", "x"}) {
            for (const char* section : {"S", "T", "OTHER"}) {
                EXPECT_EQ(text.Value(section, other), original.Value(section, other))
                    << c.name << ": " << section << '/' << other;
            }
        }
    }
}

TEST(IniTextWrite, KeepsBinaryJunkByteForByte) {
    std::string junk;
    // Every byte value occurs three times, among them NUL, CR, LF, brackets and the equals sign,
    // and the text ends in 0xFF without a line end.
    for (int round = 0; round < 3; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            junk += static_cast<char>(byte);
        }
    }
    IniText text(junk);
    EXPECT_EQ(text.Bytes(), junk);
    text.WriteInteger("S", "k", 1);
    text.WriteInteger("S", "k", 2);
    const std::string after = text.Bytes();
    ASSERT_GE(after.size(), junk.size());
    // Only the front is compared, because the writes add a line end, the section and its key
    // behind the junk.
    EXPECT_EQ(after.substr(0, junk.size()), junk);
    // Of two equal keys the first is read, so getting 2 shows that the second write replaced the
    // line of the first instead of adding another.
    EXPECT_EQ(text.ReadInteger("S", "k", 0), 2);
}

}  // namespace
}  // namespace kugidama
