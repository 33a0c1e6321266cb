/*
 * Checks which simulator command lines are accepted and what the resulting SimOptions holds. All
 * the tests go through Parse, which hands back an empty optional for a refused line. A refusal is
 * judged by that alone, without regard to the reason. Accepted lines are compared field by field,
 * after an ASSERT that there is a result to read.
 */
#include "tools/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kugidama {
namespace {

// Taking the vector by value accepts both the braced lists in the tests and the rows of the table
// of bad lines, which are copied.
std::optional<SimOptions> Parse(std::vector<std::string_view> args) {
    return ParseSimOptions(args);
}

TEST(SimOptions, DefaultsWithOnlyTicksAndTrace) {
    const auto options = Parse({"--ticks", "10", "--trace"});
    // ASSERT rather than EXPECT: the lines below read through the optional, which is not allowed
    // when it is empty.
    ASSERT_TRUE(options);
    EXPECT_EQ(options->speck, 1);
    EXPECT_FALSE(options->seed);
    EXPECT_FALSE(options->kakuhen);
    EXPECT_EQ(options->fevercount, 0);
    EXPECT_EQ(options->hamaricount, 0);
    EXPECT_EQ(options->allcount, 0);
    EXPECT_EQ(options->screenWidth, 1024);
    EXPECT_EQ(options->screenHeight, 768);
    EXPECT_EQ(options->ticks, 10u);
}

TEST(SimOptions, EveryOptionInAnyOrder) {
    // The three counters and the two screen sides all differ, so values stored in each other's
    // fields would be noticed.
    const auto options =
        Parse({"--trace", "--screen", "1920x1080", "--counters", "3,250,1200", "--kakuhen", "1",
               "--seed", "4294967295", "--speck", "255", "--ticks", "0"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->speck, 255);
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_TRUE(options->kakuhen);
    EXPECT_EQ(options->fevercount, 3);
    EXPECT_EQ(options->hamaricount, 250);
    EXPECT_EQ(options->allcount, 1200);
    EXPECT_EQ(options->screenWidth, 1920);
    EXPECT_EQ(options->screenHeight, 1080);
    EXPECT_EQ(options->ticks, 0u);
}

TEST(SimOptions, RejectsBadArguments) {
    // Apart from the rows that leave out --ticks or --trace, or spoil the value of --ticks, each
    // row starts with a valid pair of them, so the refusal must come from what follows. The limits
    // are missed by one: 256 for a speck, 2^32 for a seed, 2^31 for a counter. Counters need
    // exactly three numbers, none empty, and a screen needs exactly two.
    const std::vector<std::vector<std::string_view>> bad = {
        {},
        {"--trace"},                               // --ticks missing
        {"--ticks", "5"},                          // --trace missing
        {"--ticks", "--trace"},                    // value missing
        {"--ticks", "5", "--trace", "--speck"},    // value missing at the end
        {"--ticks", "5", "--trace", "--verbose"},  // unknown option
        {"--ticks", "5", "--trace", "extra"},      // stray argument
        {"--ticks", "5", "--trace", "--ticks=5"},  // only the spaced form
        {"--ticks", "-5", "--trace"},
        {"--ticks", "1.5", "--trace"},
        {"--ticks", "", "--trace"},
        {"--ticks", " 5", "--trace"},
        {"--ticks", "+5", "--trace"},
        {"--ticks", "0x10", "--trace"},
        {"--ticks", "5", "--trace", "--speck", "256"},
        {"--ticks", "5", "--trace", "--speck", "-1"},
        {"--ticks", "5", "--trace", "--seed", "4294967296"},
        {"--ticks", "5", "--trace", "--seed", "-1"},
        {"--ticks", "5", "--trace", "--kakuhen", "2"},
        {"--ticks", "5", "--trace", "--kakuhen", "yes"},
        {"--ticks", "5", "--trace", "--counters", "1,2"},
        {"--ticks", "5", "--trace", "--counters", "1,2,3,4"},
        {"--ticks", "5", "--trace", "--counters", "1,,3"},
        {"--ticks", "5", "--trace", "--counters", "1,2,2147483648"},
        {"--ticks", "5", "--trace", "--screen", "1024"},
        {"--ticks", "5", "--trace", "--screen", "1024x"},
        {"--ticks", "5", "--trace", "--screen", "0x768"},
        {"--ticks", "5", "--trace", "--screen", "1024X768"},
        {"--ticks", "5", "--trace", "--screen", "1024x768x2"},
    };
    for (const auto& args : bad) {
        // Built only to name the row in a failure message, since the loop gives no other hint
        // which one was accepted.
        std::string line;
        for (std::string_view a : args) {
            line += "[" + std::string(a) + "] ";
        }
        EXPECT_FALSE(Parse(args)) << line;
    }
}

TEST(SimOptions, CountersMayBeAnySigned32BitValue) {
    // Both ends of the range in one line: -2^31 and 2^31 - 1. One more than the upper end is among
    // the refused values above.
    const auto options =
        Parse({"--counters", "-2147483648,0,2147483647", "--ticks", "1", "--trace"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->fevercount, -2147483647 - 1);
    EXPECT_EQ(options->allcount, 2147483647);
}

}  // namespace
}  // namespace kugidama
