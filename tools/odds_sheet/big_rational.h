// Exact fractions of any size. The odds of the machine are small fractions, but a few of the
// long-run figures are not: the time-short mode's 200 spins bring in (199/200)^200, whose numerator
// alone has 460 digits. Only what the odds solver needs is here: the four operations, comparison,
// and conversion to double and to a fixed number of significant decimal digits.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace kugidama {

// A non-negative whole number of any size, 32 bits a limb, lowest limb first, no leading zero
// limbs (zero has none).
class BigNatural {
  public:
    BigNatural() = default;
    BigNatural(std::uint64_t value);  // NOLINT: a number converts without ceremony

    bool IsZero() const { return limbs_.empty(); }
    std::size_t BitLength() const;
    std::string ToDecimal() const;
    // The lowest 64 bits.
    std::uint64_t Low64() const;

    friend BigNatural operator+(const BigNatural& a, const BigNatural& b);
    // a - b for a >= b; the caller makes sure of that.
    friend BigNatural operator-(const BigNatural& a, const BigNatural& b);
    friend BigNatural operator*(const BigNatural& a, const BigNatural& b);
    friend BigNatural operator<<(const BigNatural& a, std::size_t bits);
    friend std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b);
    friend bool operator==(const BigNatural& a, const BigNatural& b) = default;

    // Quotient and remainder; the divisor must not be zero.
    static void DivMod(const BigNatural& n, const BigNatural& d, BigNatural& quotient,
                       BigNatural& remainder);
    static BigNatural Gcd(BigNatural a, BigNatural b);

  private:
    void Trim();

    std::vector<std::uint32_t> limbs_;
};

// A signed fraction in lowest terms with a positive denominator.
class BigRational {
  public:
    BigRational() : den_(1) {}
    BigRational(std::int64_t numerator, std::int64_t denominator = 1);  // NOLINT

    bool IsZero() const { return num_.IsZero(); }
    bool IsNegative() const { return negative_; }
    const BigNatural& Numerator() const { return num_; }  // magnitude
    const BigNatural& Denominator() const { return den_; }

    // "p/q", or "p" when the denominator is 1, with a leading '-' when negative.
    std::string ToFraction() const;
    // The nearest double (correct to the last bit or one below it), also for numerators and
    // denominators far beyond the range of a double.
    double ToDouble() const;
    // Rounded half away from zero to this many significant digits, in plain positional notation:
    // 9/1604 -> "0.005610972569", 1604/9 -> "178.2222222".
    std::string ToSignificant(int digits) const;

    friend BigRational operator+(const BigRational& a, const BigRational& b);
    friend BigRational operator-(const BigRational& a, const BigRational& b);
    friend BigRational operator*(const BigRational& a, const BigRational& b);
    // Division by zero throws std::domain_error.
    friend BigRational operator/(const BigRational& a, const BigRational& b);
    BigRational operator-() const;
    BigRational& operator+=(const BigRational& b) { return *this = *this + b; }
    BigRational& operator-=(const BigRational& b) { return *this = *this - b; }
    BigRational& operator*=(const BigRational& b) { return *this = *this * b; }
    BigRational& operator/=(const BigRational& b) { return *this = *this / b; }
    friend bool operator==(const BigRational& a, const BigRational& b) = default;
    friend std::strong_ordering operator<=>(const BigRational& a, const BigRational& b);

    // base^exponent for a whole exponent >= 0.
    static BigRational Power(const BigRational& base, unsigned exponent);

  private:
    BigRational(bool negative, BigNatural num, BigNatural den);
    void Normalise();

    bool negative_ = false;
    BigNatural num_;
    BigNatural den_;
};

}  // namespace kugidama
