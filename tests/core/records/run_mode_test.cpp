// The two arguments of the screen-saver control: the run mode's switch and the preview parent.
#include "core/records/run_mode.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kugidama {
namespace {

TEST(RunModeSwitches, SecondArgumentIsASigned32BitDecimalOrZero) {
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"1234", 1234},
        {"0", 0},
        {"+12", 12},
        {"-5", -5},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"4294967296", 0},
        {"99999999999999999999999", 0},
        {"abc", 0},
        {"12abc", 0},
        {"0x10", 0},
        {"$10", 0},
        {"1.5", 0},
        {"", 0},
        {"-", 0},
        {"+", 0},
        {" 12", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewParentFromArgument(c.text), c.expected) << '"' << c.text << '"';
    }
}

// "/S" and "-s" run the saver, but only when they are the whole argument: a longer word, another
// case of a letter outside the table, or a word with blanks opens the settings dialog.
TEST(RunModeSwitches, MatchTheWholeArgumentCaseSensitively) {
    const struct {
        const char* text;
        RunMode expected;
    } cases[] = {
        {"/s", RunMode::rmSaver},
        {"-S", RunMode::rmSaver},
        {"/l", RunMode::rmPreview},
        {"-P", RunMode::rmPreview},
        {"/A", RunMode::rmPassword},
        {"/c", RunMode::rmConfig},
        {"/c:1234", RunMode::rmConfig},
        {"/s1", RunMode::rmConfig},
        {"--s", RunMode::rmConfig},
        {"/s ", RunMode::rmConfig},
        {"", RunMode::rmConfig},
        {"\\s", RunMode::rmConfig},
        {"\xef\xbc\x8fs", RunMode::rmConfig},  // a full-width solidus
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunModeForSwitch(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace kugidama
