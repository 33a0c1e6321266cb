/*
 * Checks how the simulator's command line becomes a SimOptions, and which message a refused one
 * gives. Parse serves the tests that expect success and does without the message; the table of bad
 * arguments calls ParseSimOptions directly with a string to receive it. Accepted values are probed
 * at the ends of their ranges, and refused ones often lie just one past them.
 */
#include "tools/sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kugidama {
namespace {

// The by-value vector lets a test write its arguments as a braced list and keeps them alive for
// the call. The views point at string literals, which outlive it.
std::optional<SimOptions> Parse(std::vector<std::string_view> args) {
    return ParseSimOptions(args);
}

TEST(SimOptions, DefaultsWithOnlyTicksAndTrace) {
    // These two are the only options that must be given, so every other field read below shows its
    // default.
    const auto options = Parse({"--ticks", "10", "--trace"});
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
    // --trace comes first and --ticks last, so neither place matters. The seed is 2^32 - 1 and the
    // speck 255, the largest values taken.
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
    // Zero is a proper tick count and must not be mistaken for a missing --ticks.
    EXPECT_EQ(options->ticks, 0u);
}

TEST(SimOptions, RejectsBadArgumentsAndNamesThem) {
    struct Case {
        std::vector<std::string_view> args;
        const char* problem;
    };
    // With nothing given, --ticks is named before --trace. --ticks takes whatever follows as its
    // value, so in "--ticks --trace" the complaint is about the value and not about a missing
    // --trace. Numbers are plain decimal: no plus sign, space, fraction or hex prefix. The screen
    // size is split at a small x, which makes 0x768 a width of 0 and not a hex number.
    const Case bad[] = {
        {{}, "--ticks is missing"},
        {{"--trace"}, "--ticks is missing"},
        {{"--ticks", "5"}, "--trace is missing"},
        {{"--ticks", "--trace"}, "bad value '--trace' for --ticks"},
        {{"--ticks", "5", "--trace", "--speck"}, "--speck needs a value"},
        {{"--ticks", "5", "--trace", "--verbose"}, "unknown argument '--verbose'"},
        {{"--ticks", "5", "--trace", "extra"}, "unknown argument 'extra'"},
        {{"--ticks", "5", "--trace", "--ticks=5"}, "unknown argument '--ticks=5'"},
        {{"--ticks", "-5", "--trace"}, "bad value '-5' for --ticks"},
        {{"--ticks", "1.5", "--trace"}, "bad value '1.5' for --ticks"},
        {{"--ticks", "", "--trace"}, "bad value '' for --ticks"},
        {{"--ticks", " 5", "--trace"}, "bad value ' 5' for --ticks"},
        {{"--ticks", "+5", "--trace"}, "bad value '+5' for --ticks"},
        {{"--ticks", "0x10", "--trace"}, "bad value '0x10' for --ticks"},
        {{"--ticks", "5", "--trace", "--speck", "256"}, "bad value '256' for --speck"},
        {{"--ticks", "5", "--trace", "--speck", "-1"}, "bad value '-1' for --speck"},
        {{"--ticks", "5", "--trace", "--seed", "4294967296"}, "bad value '4294967296' for --seed"},
        {{"--ticks", "5", "--trace", "--seed", "-1"}, "bad value '-1' for --seed"},
        {{"--ticks", "5", "--trace", "--kakuhen", "2"}, "bad value '2' for --kakuhen"},
        {{"--ticks", "5", "--trace", "--kakuhen", "yes"}, "bad value 'yes' for --kakuhen"},
        {{"--ticks", "5", "--trace", "--counters", "1,2"}, "bad value '1,2' for --counters"},
        {{"--ticks", "5", "--trace", "--counters", "1,2,3,4"},
         "bad value '1,2,3,4' for --counters"},
        {{"--ticks", "5", "--trace", "--counters", "1,,3"}, "bad value '1,,3' for --counters"},
        {{"--ticks", "5", "--trace", "--counters", "1,2,2147483648"},
         "bad value '1,2,2147483648' for --counters"},
        {{"--ticks", "5", "--trace", "--screen", "1024"}, "bad value '1024' for --screen"},
        {{"--ticks", "5", "--trace", "--screen", "1024x"}, "bad value '1024x' for --screen"},
        {{"--ticks", "5", "--trace", "--screen", "0x768"}, "bad value '0x768' for --screen"},
        {{"--ticks", "5", "--trace", "--screen", "1024X768"}, "bad value '1024X768' for --screen"},
        {{"--ticks", "5", "--trace", "--screen", "1024x768x2"},
         "bad value '1024x768x2' for --screen"},
    };
    for (const Case& c : bad) {
        std::string line;
        // The brackets make an empty argument or a leading space visible in a failure: [--ticks]
        // [] [--trace].
        for (std::string_view a : c.args) {
            line += "[" + std::string(a) + "] ";
        }
        // Fresh for each case, so that a message left from the case before cannot pass for this
        // one.
        std::string problem;
        EXPECT_FALSE(ParseSimOptions(c.args, &problem)) << line;
        EXPECT_EQ(problem, c.problem) << line;
    }
}

TEST(SimOptions, CountersMayBeAnySigned32BitValue) {
    // The value starts with a minus sign and is still taken as the value of --counters, not as
    // another option.
    const auto options =
        Parse({"--counters", "-2147483648,0,2147483647", "--ticks", "1", "--trace"});
    ASSERT_TRUE(options);
    // The lowest int is written as a difference because 2147483648 by itself does not fit an int,
    // and the minus is applied only afterwards.
    EXPECT_EQ(options->fevercount, -2147483647 - 1);
    EXPECT_EQ(options->allcount, 2147483647);
}

}  // namespace
}  // namespace kugidama
