/*
 * Checks exact arithmetic on whole numbers and fractions of any size, where a lost carry or a
 * wrong sign would otherwise go unnoticed. Division is tested by rebuilding the numerator from
 * generated operands, the rest against values known beforehand. The fraction tests compare printed
 * text as well as values, so lowest terms, the place of the sign and rounding are all pinned down.
 */
#include "tools/odds_sheet/big_rational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kugidama {
namespace {

using Q = BigRational;

// A number of `limbs` 32-bit limbs filled from a small generator; `pattern` 1 gives runs of
// all-ones and all-zeros limbs, where long division's estimate needs its corrections.
BigNatural MakeNumber(std::uint32_t& state, int limbs, int pattern) {
    BigNatural n;
    // Multiplying by 2^32 moves the number up by one limb, so the first limb made ends up highest.
    // Leading zero limbs add nothing, and the result can be shorter than asked for.
    const BigNatural base(std::uint64_t{1} << 32);
    for (int i = 0; i < limbs; ++i) {
        // Unsigned arithmetic wraps at 2^32, which is the generator's modulus, so the sequence is
        // the same on every run.
        state = state * 1664525u + 1013904223u;
        std::uint32_t limb = state;
        if (pattern == 1) {
            // Chosen by the top four bits, since the low bits of such a generator repeat after a
            // few steps. Of their 16 values, 6 give all ones, 5 give zero and 5 give only the
            // highest bit.
            limb = (state >> 28) % 3 == 0 ? 0xFFFFFFFFu : (state >> 28) % 3 == 1 ? 0u : 0x80000000u;
        }
        n = n * base + BigNatural(limb);
    }
    return n;
}

TEST(BigNatural, DivisionRebuildsTheNumerator) {
    std::uint32_t state = 12345;
    for (int pattern = 0; pattern < 2; ++pattern) {
        for (int nl = 1; nl <= 12; ++nl) {
            // Runs one limb past the numerator, so divisors larger than the numerator, with
            // quotient 0, are covered too.
            for (int dl = 1; dl <= nl + 1; ++dl) {
                const BigNatural n = MakeNumber(state, nl, pattern);
                BigNatural d = MakeNumber(state, dl, pattern);
                // Pattern 1 can produce nothing but zero limbs, and DivMod throws on a zero
                // divisor.
                if (d.IsZero()) {
                    d = BigNatural(7);
                }
                BigNatural q;
                BigNatural r;
                BigNatural::DivMod(n, d, q, r);
                EXPECT_TRUE(r < d) << n.ToDecimal() << " / " << d.ToDecimal();
                // Together with r < d this allows only one quotient and remainder, so no second
                // division is needed to compare with.
                EXPECT_EQ(q * d + r, n) << n.ToDecimal() << " / " << d.ToDecimal();
            }
        }
    }
}

TEST(BigNatural, KnownValues) {
    const BigNatural two64 = BigNatural(1) << 64;
    EXPECT_EQ(two64.ToDecimal(), "18446744073709551616");
    // The borrow has to run through all 64 lower bits.
    EXPECT_EQ((two64 - BigNatural(1)).ToDecimal(), "18446744073709551615");
    EXPECT_EQ((two64 * two64).ToDecimal(), "340282366920938463463374607431768211456");
    // 1071 = 2 * 462 + 147, 462 = 3 * 147 + 21 and 147 = 7 * 21, so 21 is left.
    EXPECT_EQ(BigNatural::Gcd(BigNatural(1071), BigNatural(462)), BigNatural(21));
    EXPECT_EQ(BigNatural(0).ToDecimal(), "0");
    EXPECT_EQ(BigNatural(1000000000).ToDecimal(), "1000000000");
    BigNatural q;
    BigNatural r;
    EXPECT_THROW(BigNatural::DivMod(two64, BigNatural(0), q, r), std::domain_error);
}

TEST(BigRational, KeepsLowestTermsAndSign) {
    EXPECT_EQ(Q(6, -4).ToFraction(), "-3/2");
    EXPECT_EQ(Q(-6, -4).ToFraction(), "3/2");
    EXPECT_EQ(Q(0, -5).ToFraction(), "0");
    EXPECT_EQ((Q(1, 3) - Q(1, 3)).ToFraction(), "0");
    // Zero must not keep a minus sign from the subtraction.
    EXPECT_FALSE((Q(1, 3) - Q(1, 3)).IsNegative());
    EXPECT_EQ((Q(1, 6) + Q(1, 3)).ToFraction(), "1/2");
    EXPECT_EQ((Q(1, 6) - Q(1, 3)).ToFraction(), "-1/6");
    EXPECT_EQ((Q(-2, 3) * Q(-9, 4)).ToFraction(), "3/2");
    EXPECT_EQ((Q(2, 3) / Q(-4, 9)).ToFraction(), "-3/2");
    // The magnitude, 2^63, does not fit a signed 64-bit number, so it cannot be had by plain
    // negation.
    EXPECT_EQ(Q(INT64_MIN).ToFraction(), "-9223372036854775808");
    EXPECT_TRUE(Q(-1, 2) < Q(1, 3));
    // Between two negative numbers the larger magnitude is the smaller value.
    EXPECT_TRUE(Q(-1, 2) < Q(-1, 3));
    EXPECT_THROW(Q(1) / Q(0), std::domain_error);
    EXPECT_THROW(Q(1, 0), std::domain_error);
}

// Digits count from the first one that is not zero, and trailing zeros are kept: 1/1024 =
// 0.0009765625 gives "0.000977" with three. Above the asked digits, whole places are filled with
// zeros, as in 123456789000. Zero has no first digit and prints as "0".
TEST(BigRational, SignificantDigits) {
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
        {Q(0), 10, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToSignificant(c.digits), c.text) << c.value.ToFraction();
    }
}

TEST(BigRational, HugePowersStayExact) {
    // (199/200)^200 has 460 digits above and below; its double must still be right.
    const Q p = Q::Power(Q(199, 200), 200);
    // 200^200 is 2^200 * 10^400, which makes 61 + 400 = 461 digits, and 199^200 has one fewer.
    // Nothing cancels, as 199 is a prime.
    EXPECT_EQ(p.Numerator().ToDecimal().size(), 460u);
    EXPECT_EQ(p.Denominator().ToDecimal().size(), 461u);
    // Numerator and denominator are each too large for a double, so converting them one by one
    // would divide infinity by infinity.
    EXPECT_NEAR(p.ToDouble(), std::pow(199.0 / 200.0, 200), 1e-15);
    EXPECT_EQ(Q::Power(Q(2, 3), 0), Q(1));
    EXPECT_EQ(Q::Power(Q(-2, 3), 3), Q(-8, 27));
    // Far beyond the range of a double on both sides of the line.
    const Q tiny = Q::Power(Q(1, 1000), 400);
    EXPECT_EQ((tiny / tiny), Q(1));
    // 10^-1200 is below the smallest double and becomes 0, while the fraction itself is still
    // exact, as the division above shows.
    EXPECT_EQ(tiny.ToDouble(), 0.0);
    EXPECT_DOUBLE_EQ((Q::Power(Q(10), 400) / Q::Power(Q(10), 399)).ToDouble(), 10.0);
    EXPECT_EQ(Q::Power(Q(1, 7), 3).ToSignificant(4), "0.002915");
}

}  // namespace
}  // namespace kugidama
