/*
 * Checks how rows of days are written as comma-separated text and read back. Most tests work on
 * strings alone: DaysText turns rows into text, and ParseDaysText turns text into rows or gives a
 * bad line's number and a reason. The last test goes through ReadDaysFile with a real path and
 * tells its outcomes apart. ADay makes the rows for the round trip and the row limit, while the
 * refused texts are written out by hand.
 */
#include "core/storage/days_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/temporary_folder.h"

namespace kugidama {
namespace {

const std::string kHeader = std::string(kDaysHeader) + "\r\n";

// The fields follow from the count: 12 hits give 6 in modeHits, 1 gives 0 by integer division, and
// 0 hits leave the chain at 0 and both times unset.
DayRow ADay(CalendarDate date, int hits) {
    DayRow row;
    row.date = date;
    row.type = 'D';
    row.bigHits = hits;
    row.spins = 2741;
    row.spinsSinceLastHit = 128;
    row.modeHits = hits / 2;
    row.longestChain = hits > 0 ? 3 : 0;
    row.longestWithoutHit = 611;
    if (hits > 0) {
        row.firstHit = TimeOfDay{9, 14, 5};
        row.lastHit = TimeOfDay{23, 40, 59};
    }
    return row;
}

TEST(DaysFile, RowsComeBackAsTheyWereWritten) {
    const DayRows rows = {ADay({2026, 12, 31}, 12), ADay({2027, 1, 1}, 0), ADay({2027, 1, 2}, 1)};
    const std::string text = DaysText(rows);
    // The day without hits ends in two empty fields, one for each unset time, and must come back
    // unset rather than as midnight.
    EXPECT_EQ(text, kHeader + "2026-12-31,D,12,2741,128,6,3,611,09:14:05,23:40:59\r\n" +
                        "2027-01-01,D,0,2741,128,0,0,611,,\r\n" +
                        "2027-01-02,D,1,2741,128,0,3,611,09:14:05,23:40:59\r\n");
    const DaysParse parse = ParseDaysText(text);
    ASSERT_TRUE(parse.ok) << parse.reason;
    EXPECT_EQ(parse.rows, rows);
}

TEST(DaysFile, TakesWhatASpreadsheetMakesOfIt) {
    // LF line ends, a byte order mark, no line end after the last row, a header alone.
    for (const std::string& text :
         {std::string(kDaysHeader) + "\n2027-01-02,X,1,2,3,0,1,3,00:00:00,12:00:00\n",
          "\xEF\xBB\xBF" + kHeader + "2027-01-02,X,1,2,3,0,1,3,00:00:00,12:00:00",
          std::string(kDaysHeader), std::string()}) {
        const DaysParse parse = ParseDaysText(text);
        EXPECT_TRUE(parse.ok) << text << ": " << parse.reason;
    }
}

TEST(DaysFile, AnythingElseIsForeignWithTheLineThatShowsIt) {
    const std::string good = "2027-01-01,A,1,2,3,0,1,3,00:00:00,12:00:00\r\n";
    const struct {
        const char* name;
        std::string text;
        int badLine;
    } cases[] = {
        {"another header", "date,hits\r\n", 1},
        {"a blank line", kHeader + "\r\n", 2},
        {"nine fields", kHeader + "2027-01-02,A,1,2,3,0,1,3,00:00:00\r\n", 2},
        {"eleven fields", kHeader + "2027-01-02,A,1,2,3,0,1,3,00:00:00,12:00:00,x\r\n", 2},
        {"no such day", kHeader + "2027-02-29,A,1,2,3,0,1,3,,\r\n", 2},
        {"a date of another form", kHeader + "2027/01/02,A,1,2,3,0,1,3,,\r\n", 2},
        {"no such type", kHeader + "2027-01-02,F,1,2,3,0,1,3,,\r\n", 2},
        {"a negative count", kHeader + "2027-01-02,A,-1,2,3,0,1,3,,\r\n", 2},
        {"a count past 32 bits", kHeader + "2027-01-02,A,2147483648,2,3,0,1,3,,\r\n", 2},
        {"an hour of 24", kHeader + "2027-01-02,A,1,2,3,0,1,3,24:00:00,,\r\n", 2},
        {"a day twice", kHeader + good + good, 3},
        {"newest first",
         kHeader + "2027-01-02,A,1,2,3,0,1,3,,\r\n" + "2027-01-01,A,1,2,3,0,1,3,,\r\n", 3},
    };
    for (const auto& c : cases) {
        const DaysParse parse = ParseDaysText(c.text);
        EXPECT_FALSE(parse.ok) << c.name;
        EXPECT_EQ(parse.badLine, c.badLine) << c.name;
        EXPECT_FALSE(parse.reason.empty()) << c.name;
        // Holds for the last two cases as well, where the first row was good: a refused text gives
        // no rows at all.
        EXPECT_TRUE(parse.rows.empty()) << c.name;
    }
}

TEST(DaysFile, HoldsAtMostAYearAndADay) {
    DayRows rows;
    // Runs to kDaysFileRows inclusive, so there is one row too many until pop_back. The dates rise
    // day by day, which leaves just the count to refuse.
    for (int i = 0; i <= static_cast<int>(kDaysFileRows); ++i) {
        rows.push_back(ADay(AddDays({2026, 1, 1}, i), 1));
    }
    EXPECT_FALSE(ParseDaysText(DaysText(rows)).ok);
    rows.pop_back();
    EXPECT_TRUE(ParseDaysText(DaysText(rows)).ok);
    // Well below the reader's ceiling, so a file of ours is never refused for its size.
    EXPECT_LT(static_cast<std::int64_t>(DaysText(rows).size()) * 2, kDaysFileSizeLimit);
}

TEST(DaysFile, ReadingTellsMissingFromForeignFromUnreadable) {
    testing::TemporaryFolder folder;
    const std::filesystem::path path = folder / kDaysFileName;
    EXPECT_EQ(ReadDaysFile(path).outcome, DaysRead::Outcome::kMissing);

    testing::WriteBytes(path, "[KUGIDAMA-CONFIG]\r\n");
    DaysRead read = ReadDaysFile(path);
    EXPECT_EQ(read.outcome, DaysRead::Outcome::kForeign);
    EXPECT_NE(read.message.find("KUGIDAMA_DAYS.CSV"), std::string::npos) << read.message;
    EXPECT_NE(read.message.find("1 行目"), std::string::npos) << read.message;

    // The file has to go first, as no directory can be made under a name that a file holds. The
    // path then exists but is no regular file, which counts as neither missing nor foreign.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(ReadDaysFile(path).outcome, DaysRead::Outcome::kRefused);
}

}  // namespace
}  // namespace kugidama
