// kugidama-sim --days-file: a month of play kept as the saver keeps its days.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/storage/days_file.h"
#include "tests/temporary_folder.h"
#include "tests/tools/sim/kugidama_sim_run.h"
#include "tools/sim/sim_days.h"

namespace kugidama {
namespace {

// Checks day-by-day play at two levels. The first test calls PlayDays in-process and checks the
// rows it returns; the other two run the built program through RunSim, judging it by its exit
// status, its stderr and the file it leaves. That file is read back with ReadDaysFile, so the
// written format is covered too. The usage text must match the program's to the byte, since
// ExpectRefused compares the whole of stderr.
constexpr char kUsage[] =
    "usage: kugidama-sim --days-file FILE [--speck N] [--days D] [--last YYYY-MM-DD] [--seed S]\n";

TEST(SimDays, DaysOfEveryTypeArePlayedWithinTheHallsHours) {
    for (const std::uint8_t speck : {1, 2, 3, 4, 5, 9}) {
        // Both end dates are played: 1 to 5 January gives five rows.
        const DayRows rows = PlayDays(speck, {2027, 1, 1}, {2027, 1, 5}, 7);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows.front().date, (CalendarDate{2027, 1, 1}));
        EXPECT_EQ(rows.back().date, (CalendarDate{2027, 1, 5}));
        for (const DayRow& row : rows) {
            SCOPED_TRACE(IsoDateText(row.date) + " " + row.type);
            EXPECT_GT(row.spins, 1000);
            EXPECT_LE(row.modeHits, row.bigHits);
            EXPECT_LE(row.longestChain, row.bigHits);
            // The hit times are checked only on days with a big hit.
            if (row.bigHits > 0) {
                EXPECT_GE(row.firstHit, kHallOpens);
                // Rows carry their dates, so only the last day equals rows.back() and gets its own
                // limit.
                EXPECT_LE(row.lastHit, row == rows.back() ? kLastDayLookedAt : kHallCloses);
            }
        }
        // The last day is looked at in the afternoon: fewer spins than a whole day.
        EXPECT_LT(rows.back().spins, rows.front().spins);
    }
    const DayRows rows = PlayDays(4, {2027, 1, 1}, {2027, 1, 2}, 7);
    EXPECT_EQ(rows, PlayDays(4, {2027, 1, 1}, {2027, 1, 2}, 7)) << "the same seed";
    EXPECT_NE(rows, PlayDays(4, {2027, 1, 1}, {2027, 1, 2}, 8)) << "another seed";
}

TEST(SimDays, WritesANewFileAndNeverOverAnother) {
    testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder / "days.csv").string());
    const testing::SimRun run = testing::RunSim(
        {"--days-file", path, "--speck", "9", "--days", "3", "--last", "2027-01-02"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const DaysRead read = ReadDaysFile(folder / "days.csv");
    ASSERT_EQ(read.outcome, DaysRead::Outcome::kRead);
    ASSERT_EQ(read.rows.size(), 3u);
    // The last day counts among the three: 2 January, 1 January, 31 December.
    EXPECT_EQ(read.rows[0].date, (CalendarDate{2026, 12, 31}));
    EXPECT_EQ(read.rows[0].type, 'X');

    // The second run has another seed and no --days, so equal bytes afterwards show that the
    // refusal came before any write.
    const std::string before = testing::ReadBytes(folder / "days.csv");
    const testing::SimRun again = testing::RunSim({"--days-file", path, "--seed", "2"});
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_NE(again.err.find("there already"), std::string::npos) << again.err;
    EXPECT_EQ(testing::ReadBytes(folder / "days.csv"), before);
}

TEST(SimDays, BadOptionsAreNamedBeforeTheUsage) {
    const struct {
        QStringList arguments;
        const char* problem;
    } cases[] = {
        {{"--days-file"}, "--days-file needs a value"},
        {{"--days-file", "f", "--speck", "6"}, "bad value '6' for --speck"},
        {{"--days-file", "f", "--days", "367"}, "bad value '367' for --days"},
        {{"--days-file", "f", "--last", "2027-02-29"}, "bad value '2027-02-29' for --last"},
        {{"--days-file", "f", "--ticks", "5"}, "unknown argument '--ticks'"},
    };
    for (const auto& c : cases) {
        testing::ExpectRefused(c.arguments, c.problem, kUsage);
    }
}

}  // namespace
}  // namespace kugidama
