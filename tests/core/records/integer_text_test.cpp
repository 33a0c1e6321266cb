#include "core/records/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kugidama {
namespace {

template <typename Number>
struct IntegerCase {
    std::string_view text;
    std::optional<Number> expected;
};

template <typename Number, std::size_t N>
void ExpectEach(const IntegerCase<Number> (&cases)[N], IntegerTextRules rules) {
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerFromText<Number>(c.text, rules), c.expected) << '"' << c.text << '"';
    }
}

// What nothing accepts, whatever the rules: the text must be the number and only the number.
TEST(IntegerFromText, RefusesAnythingBesideTheDigits) {
    const IntegerCase<std::int32_t> cases[] = {
        {"", {}},    {" 5", {}},   {"5 ", {}}, {"\t5", {}}, {"5\n", {}}, {"1 2", {}},
        {"12a", {}}, {"0x1f", {}}, {"+", {}},  {"-", {}},   {"--5", {}}, {"+-5", {}},
        {"-+5", {}}, {"++5", {}},  {"5-", {}}, {"1e3", {}}, {"1.0", {}}, {"１", {}},
    };
    ExpectEach(cases, {.sign = LeadingSign::kPlusOrMinus});
}

// Digits only: the seed, the window id in decimal, kugidama-sim's odds-sheet options.
TEST(IntegerFromText, DigitsOnlyUnsigned) {
    const IntegerCase<std::uint32_t> cases[] = {
        {"0", 0u},
        {"12345", 12345u},
        {"007", 7u},
        {"4294967295", 4294967295u},
        {"4294967296", {}},
        {"-1", {}},
        {"-0", {}},
        {"+1", {}},
        {"99999999999999999999999", {}},
    };
    ExpectEach(cases, {});
}

// A cap on the digits refuses a longer text even when its value would fit, as the seed and the
// window id do; leading zeros count, a sign does not.
TEST(IntegerFromText, DigitCapCountsLeadingZerosButNoSign) {
    const IntegerCase<std::uint32_t> unsignedCases[] = {
        {"0000000001", 1u},
        {"00000000001", {}},
        {"4294967295", 4294967295u},
        {"", {}},
    };
    ExpectEach(unsignedCases, {.maxDigits = 10});
    const IntegerCase<std::int32_t> signedCases[] = {
        {"-123", -123},
        {"+123", 123},
        {"-1234", {}},
        {"1234", {}},
    };
    ExpectEach(signedCases, {.sign = LeadingSign::kPlusOrMinus, .maxDigits = 3});
}

// An optional '+' or '-' and the full signed range: the INI values and the preview parent.
TEST(IntegerFromText, PlusOrMinusSigned) {
    const IntegerCase<std::int32_t> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+0", 0},
        {"-5", -5},
        {"+7", 7},
        {"00012", 12},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"+2147483647", INT32_MAX},
        {"2147483648", {}},
        {"+2147483648", {}},
        {"-2147483649", {}},
        {"-99999999999999999999", {}},
    };
    ExpectEach(cases, {.sign = LeadingSign::kPlusOrMinus});
}

// A '-' but no '+': kugidama-sim's trace options.
TEST(IntegerFromText, MinusOnly) {
    const IntegerCase<std::int32_t> signedCases[] = {
        {"-5", -5}, {"5", 5}, {"+5", {}}, {"--5", {}}, {"-2147483648", INT32_MIN},
    };
    ExpectEach(signedCases, {.sign = LeadingSign::kMinus});
    // An unsigned type has no negative value to give, not even -0.
    const IntegerCase<std::uint8_t> unsignedCases[] = {
        {"255", std::uint8_t{255}},
        {"256", {}},
        {"-1", {}},
        {"-0", {}},
    };
    ExpectEach(unsignedCases, {.sign = LeadingSign::kMinus});
}

// Hexadecimal digits of either case and no prefix: the window id after its "0x" and the INI's
// "$" and "0x" values.
TEST(IntegerFromText, HexadecimalWithoutPrefix) {
    const IntegerCase<std::uint32_t> cases[] = {
        {"1a00003", 0x1a00003u},
        {"1A00003", 0x1a00003u},
        {"ffffffff", 0xffffffffu},
        {"0000000A", 10u},
        {"100000000", {}},
        {"0x10", {}},
        {"12g", {}},
        {"-1", {}},
        {"", {}},
    };
    ExpectEach(cases, {.base = 16});
}

}  // namespace
}  // namespace kugidama
