// Runs the built kugidama-sim as a user would and checks what it prints.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <QStringList>

#include "tests/tools/sim/kugidama_sim_run.h"

namespace {

using kugidama::testing::ExpectRefused;
using kugidama::testing::RunSim;
using kugidama::testing::SimRun;

const char* const kUsage =
    "usage: kugidama-sim [--speck N] [--seed S] [--kakuhen 0|1] [--counters F,H,A] "
    "[--screen WxH] --ticks T --trace\n";

TEST(KugidamaSim, BadArgumentsAreNamedBeforeTheUsageAndExitTwo) {
    const std::pair<QStringList, const char*> cases[] = {
        {{}, "--ticks is missing"},
        {{"--trace"}, "--ticks is missing"},
        {{"--ticks", "10"}, "--trace is missing"},
        {{"--ticks", "ten", "--trace"}, "bad value 'ten' for --ticks"},
        {{"--ticks", "10", "--trace", "--colour", "3"}, "unknown argument '--colour'"},
        {{"--ticks", "10", "--trace", "--screen", "800"}, "bad value '800' for --screen"},
    };
    for (const auto& [args, problem] : cases) {
        ExpectRefused(args, problem, kUsage);
    }
}

TEST(KugidamaSim, TraceOfAKnownSeed) {
    // Seed 0 on type A: the first spin is a big hit played as an all roll with shift 3 on symbol
    // 3, a probability-change symbol.
    const SimRun run = RunSim({"--seed", "0", "--ticks", "830", "--trace"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_GT(run.lines.size(), 830u);
    EXPECT_EQ(run.lines[0], "P 1 1 1 7 3 1 0 0 0 3 3 3 36 36 36 36");
    EXPECT_EQ(run.lines[1], "T 1 1 198 180 162 0 0 0 0 0 0 0 0 0 273 293");
    EXPECT_EQ(run.lines[21], "T 21 10000 198 180 162 0 0 0 0 0 0 0 0 0 293 313");
    EXPECT_EQ(run.lines[22], "T 22 10001 197 179 161 1 0 0 0 0 0 0 1 0 294 314");

    const auto has = [&](const std::string& line) {
        for (const std::string& l : run.lines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    };
    // The reach starts: the display's old place is blacked out, it jumps home (272, 292).
    EXPECT_TRUE(has("E 197 black-fill"));
    EXPECT_TRUE(has("E 197 reach-sound"));
    EXPECT_TRUE(has("T 197 10176 0 35 0 2 0 0 0 0 0 0 1 0 272 292"));
    // The celebration starts; the spin is counted, the mode goes into kakustatus at once ...
    EXPECT_TRUE(has("E 525 fever-sound"));
    EXPECT_TRUE(has("E 525 hit-line"));
    EXPECT_TRUE(has("E 525 info-panel"));
    EXPECT_TRUE(has("T 525 200021 162 162 162 3 0 1 1 1 1 1 1 0 272 292"));
    // ... the flash blanks the display on its 16th tick ...
    EXPECT_TRUE(has("T 540 200036 162 162 162 3 0 1 1 1 1 1 1 1 272 292"));
    // ... and KakuhenMode follows only at its end.
    EXPECT_TRUE(has("E 824 hamari-reset"));
    EXPECT_TRUE(has("T 824 300000 162 162 162 3 1 0 1 0 1 1 1 0 272 292"));
    EXPECT_TRUE(has("P 826 0 0 0 3 1 0 0 0 5 0 10 144 18 54 18"));
    EXPECT_EQ(run.lines.back(), "T 830 5 162 162 162 0 1 0 1 0 1 1 0 0 276 296");
}

TEST(KugidamaSim, OptionsReachTheMachine) {
    const SimRun run = RunSim({"--speck", "0", "--seed", "7", "--kakuhen", "1", "--counters",
                               "5,6,7", "--screen", "480x184", "--ticks", "2", "--trace"});
    EXPECT_EQ(run.exitStatus, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0].substr(0, 6), "P 1 1 ");  // an unknown machine spec hits every spin
    EXPECT_EQ(run.lines[1], "T 1 1 198 180 162 0 1 0 5 6 7 1 0 0 1 1");
    EXPECT_EQ(run.lines[2], "T 2 2 198 180 162 0 1 0 5 6 7 1 0 0 0 0");
}

TEST(KugidamaSim, WithoutSeedRunsFromTheClock) {
    const SimRun run = RunSim({"--ticks", "1", "--trace"});
    EXPECT_EQ(run.exitStatus, 0);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[0].substr(0, 4), "P 1 ");
    EXPECT_EQ(run.lines[1], "T 1 1 198 180 162 0 0 0 0 0 0 0 0 0 273 293");
}

TEST(KugidamaSim, ZeroTicksPrintsNothing) {
    const SimRun run = RunSim({"--ticks", "0", "--trace", "--seed", "1"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out, "");
}

}  // namespace
