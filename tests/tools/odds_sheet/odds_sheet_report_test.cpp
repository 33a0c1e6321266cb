/*
 * Checks how the odds sheet turns exact fractions into text: as a decimal with a set count of
 * significant digits, or as a table cell. Both tests walk a table of values and expected texts,
 * and a mismatch prints the fraction concerned. TimeShortMissAll gives both a value far too long
 * for built-in number types.
 */
#include "tools/odds_sheet/odds_sheet_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kugidama {
namespace {

using Q = ExactFraction;

// (199/200)^200, the time-short mode's chance of missing all its spins: 460 digits above the line,
// 461 below.
Q TimeShortMissAll() {
    // cpp_int grows as needed, so both powers are exact. 199 and 200 share no factor, so the
    // fraction cannot be reduced to fewer digits.
    const boost::multiprecision::cpp_int num = pow(boost::multiprecision::cpp_int(199), 200u);
    const boost::multiprecision::cpp_int den = pow(boost::multiprecision::cpp_int(200), 200u);
    return Q(num, den);
}

TEST(OddsSheetText, SignificantDigits) {
    // Leading zeros do not count as digits, trailing ones do: 1/2 is padded to ten digits, and
    // 123456789012 keeps ten and fills up with zeros.
    const struct {
        Q value;
        int digits;
        const char* text;
    } cases[] = {
        {Q(9, 1604), 10, "0.005610972569"},
        {Q(1604, 9), 10, "178.2222222"},
        {Q(2, 3), 10, "0.6666666667"},
        {Q(-2, 3), 10, "-0.6666666667"},
        {Q(1, 2), 10, "0.5000000000"},
        {Q(200), 10, "200.0000000"},
        {Q(123456789012LL), 10, "123456789000"},
        {Q(99999999995LL, 100000000000LL), 10, "1.000000000"},  // rounds up into one more digit
        {Q(99999999994LL, 100000000000LL), 10, "0.9999999999"},
        {Q(1, 1024), 3, "0.000977"},
        {Q(1, 343), 4, "0.002915"},
        {Q(0), 10, "0"},
        {TimeShortMissAll(), 10, "0.3669578217"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SignificantDigits(c.value, c.digits), c.text) << c.value;
    }
    EXPECT_THROW(SignificantDigits(Q(1, 3), 0), std::invalid_argument);
}

TEST(OddsSheetText, FractionCell) {
    // A minus sign counts towards the 24 characters but not as a digit: -12345678901/123456789011
    // takes 1 + 11 + 1 + 12 = 25 and is shortened to its 11 and 12 digits.
    const struct {
        Q value;
        const char* text;
    } cases[] = {
        {Q(9, 1604), "9/1604"},
        {Q(168), "168"},
        {Q(0), "0"},
        {Q(-3, 2), "-3/2"},
        // Up to 24 characters the fraction is shown whole, beyond that only its size.
        {Q(12345678901LL, 123456789011LL), "12345678901/123456789011"},
        {Q(123456789011LL, 1234567890121LL), "(12/13-digit fraction)"},
        {Q(-12345678901LL, 123456789011LL), "(11/12-digit fraction)"},
        {TimeShortMissAll(), "(460/461-digit fraction)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FractionCell(c.value), c.text) << c.value;
    }
}

}  // namespace
}  // namespace kugidama
