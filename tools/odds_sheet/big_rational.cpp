#include "tools/odds_sheet/big_rational.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace kugidama {

namespace {
constexpr std::uint64_t kLimbBase = std::uint64_t{1} << 32;
}  // namespace

// Zero skips the loop and so gets no limbs, the only form that IsZero recognises.
BigNatural::BigNatural(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

void BigNatural::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
}

// Full limbs below the top one count 32 bits each, and the top one only up to its highest set bit:
// 2^32 is stored as {0, 1} and gives 32 + 1 = 33.
std::size_t BigNatural::BitLength() const {
    if (limbs_.empty()) {
        return 0;
    }
    std::size_t bits = 32 * (limbs_.size() - 1);
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) {
        ++bits;
    }
    return bits;
}

std::uint64_t BigNatural::Low64() const {
    std::uint64_t value = 0;
    for (std::size_t i = std::min<std::size_t>(limbs_.size(), 2); i-- > 0;) {
        value = (value << 32) | limbs_[i];
    }
    return value;
}

std::string BigNatural::ToDecimal() const {
    if (IsZero()) {
        return "0";
    }
    // Peel off nine decimal digits at a time by dividing by 10^9 in place.
    constexpr std::uint32_t kChunk = 1'000'000'000u;
    std::vector<std::uint32_t> rest = limbs_;
    std::vector<std::uint32_t> chunks;
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = rest.size(); i-- > 0;) {
            // The remainder is below 10^9, so the quotient of this step always fits back into one
            // limb.
            const std::uint64_t cur = (remainder << 32) | rest[i];
            rest[i] = static_cast<std::uint32_t>(cur / kChunk);
            remainder = cur % kChunk;
        }
        chunks.push_back(static_cast<std::uint32_t>(remainder));
        while (!rest.empty() && rest.back() == 0) {
            rest.pop_back();
        }
    }
    // Chunks were collected lowest first. The top one is printed bare and the others padded to
    // nine digits: 1000000007 splits into 7 and 1, and without the padding it would read "17".
    std::string text = std::to_string(chunks.back());
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(chunks[i]);
        text.append(9 - part.size(), '0');
        text += part;
    }
    return text;
}

BigNatural operator+(const BigNatural& a, const BigNatural& b) {
    const BigNatural& longer = a.limbs_.size() >= b.limbs_.size() ? a : b;
    const BigNatural& shorter = a.limbs_.size() >= b.limbs_.size() ? b : a;
    BigNatural sum;
    // One limb more than the longer operand leaves room for the final carry; Trim removes it when
    // that carry is 0.
    sum.limbs_.resize(longer.limbs_.size() + 1);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longer.limbs_.size(); ++i) {
        const std::uint64_t s =
            carry + longer.limbs_[i] + (i < shorter.limbs_.size() ? shorter.limbs_[i] : 0u);
        sum.limbs_[i] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    sum.limbs_.back() = static_cast<std::uint32_t>(carry);
    sum.Trim();
    return sum;
}

// Requires a >= b. Otherwise a borrow would be left over after the top limb and the result would
// be wrong without any error.
BigNatural operator-(const BigNatural& a, const BigNatural& b) {
    BigNatural difference;
    difference.limbs_.resize(a.limbs_.size());
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::int64_t d = static_cast<std::int64_t>(a.limbs_[i]) - borrow -
                         (i < b.limbs_.size() ? static_cast<std::int64_t>(b.limbs_[i]) : 0);
        borrow = d < 0 ? 1 : 0;
        if (d < 0) {
            d += static_cast<std::int64_t>(kLimbBase);
        }
        difference.limbs_[i] = static_cast<std::uint32_t>(d);
    }
    difference.Trim();
    return difference;
}

BigNatural operator*(const BigNatural& a, const BigNatural& b) {
    BigNatural product;
    if (a.IsZero() || b.IsZero()) {
        return product;
    }
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
            // This cannot overflow: (2^32 - 1)^2 plus two further values of at most 2^32 - 1 is
            // exactly 2^64 - 1.
            const std::uint64_t cur = static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] +
                                      product.limbs_[i + j] + carry;
            product.limbs_[i + j] = static_cast<std::uint32_t>(cur);
            carry = cur >> 32;
        }
        // Plain assignment is enough, since earlier rows reached only as far as the limb below
        // this one.
        product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.Trim();
    return product;
}

BigNatural operator<<(const BigNatural& a, std::size_t bits) {
    if (a.IsZero()) {
        return a;
    }
    // Splits the shift into whole limbs and leftover bits: 33 moves everything up one limb and
    // then one bit, so 3 << 33 puts 6 into limb 1.
    const std::size_t whole = bits / 32;
    const unsigned part = static_cast<unsigned>(bits % 32);
    BigNatural shifted;
    shifted.limbs_.assign(a.limbs_.size() + whole + 1, 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
        // Widening first keeps the bits pushed out of the limb, and makes the later shift by 32
        // well defined even when part is 0.
        const std::uint64_t cur = static_cast<std::uint64_t>(a.limbs_[i]) << part;
        shifted.limbs_[i + whole] |= static_cast<std::uint32_t>(cur);
        shifted.limbs_[i + whole + 1] |= static_cast<std::uint32_t>(cur >> 32);
    }
    shifted.Trim();
    return shifted;
}

std::strong_ordering operator<=>(const BigNatural& a, const BigNatural& b) {
    // More limbs means a larger number only because no operand carries zero limbs at the top.
    if (a.limbs_.size() != b.limbs_.size()) {
        return a.limbs_.size() <=> b.limbs_.size();
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] <=> b.limbs_[i];
        }
    }
    return std::strong_ordering::equal;
}

void BigNatural::DivMod(const BigNatural& n, const BigNatural& d, BigNatural& quotient,
                        BigNatural& remainder) {
    if (d.IsZero()) {
        throw std::domain_error("division by zero");
    }
    // Besides being quick, this guarantees for the code below that n has at least as many limbs as
    // d. The remainder is stored before the quotient is cleared, so quotient may be the same
    // object as n.
    if (n < d) {
        remainder = n;
        quotient = BigNatural();
        return;
    }
    const std::size_t dn = d.limbs_.size();
    if (dn == 1) {
        // Short division by one limb.
        const std::uint64_t divisor = d.limbs_[0];
        BigNatural q;
        q.limbs_.assign(n.limbs_.size(), 0);
        std::uint64_t rest = 0;
        for (std::size_t i = n.limbs_.size(); i-- > 0;) {
            const std::uint64_t cur = (rest << 32) | n.limbs_[i];
            q.limbs_[i] = static_cast<std::uint32_t>(cur / divisor);
            rest = cur % divisor;
        }
        q.Trim();
        quotient = std::move(q);
        remainder = BigNatural(rest);
        return;
    }
    // Long division a limb at a time (Knuth's algorithm D): normalise so the divisor's top limb
    // has its high bit set, estimate each quotient limb from the top two limbs, correct it.
    unsigned shift = 0;
    // Terminates because the top limb of a trimmed, non-zero divisor is never 0. With the high bit
    // set, the estimate of each quotient limb is at most slightly too large.
    for (std::uint32_t top = d.limbs_.back(); (top & 0x80000000u) == 0; top <<= 1) {
        ++shift;
    }
    const std::vector<std::uint32_t> v = (d << shift).limbs_;
    std::vector<std::uint32_t> u = (n << shift).limbs_;
    u.resize(n.limbs_.size() + 1, 0);  // one limb above the numerator's, perhaps zero
    const std::size_t m = u.size() - dn;
    BigNatural q;
    q.limbs_.assign(m, 0);
    for (std::size_t j = m; j-- > 0;) {
        const std::uint64_t top = (static_cast<std::uint64_t>(u[j + dn]) << 32) | u[j + dn - 1];
        std::uint64_t qhat = top / v[dn - 1];
        std::uint64_t rhat = top % v[dn - 1];
        // The size of qhat is tested first so that the product with the second limb fits 64 bits.
        // That limb exists because one-limb divisors were handled above. Once rhat reaches 2^32
        // the loop must stop, as shifting it left by 32 would lose its upper bits.
        while (qhat >= kLimbBase || qhat * v[dn - 2] > ((rhat << 32) | u[j + dn - 2])) {
            --qhat;
            rhat += v[dn - 1];
            if (rhat >= kLimbBase) {
                break;
            }
        }
        // u[j .. j+dn] -= qhat * v
        std::int64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < dn; ++i) {
            const std::uint64_t product = qhat * v[i] + carry;
            carry = product >> 32;
            const std::int64_t t = static_cast<std::int64_t>(u[i + j]) - borrow -
                                   static_cast<std::int64_t>(product & 0xFFFFFFFFu);
            u[i + j] = static_cast<std::uint32_t>(t);
            borrow = t < 0 ? 1 : 0;
        }
        // The top limb takes the last borrow and carry. A negative result means that qhat * v was
        // larger than the part of u it was taken from.
        const std::int64_t t =
            static_cast<std::int64_t>(u[j + dn]) - borrow - static_cast<std::int64_t>(carry);
        u[j + dn] = static_cast<std::uint32_t>(t);
        if (t < 0) {
            // The estimate was one too large: add the divisor back.
            --qhat;
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < dn; ++i) {
                sum += static_cast<std::uint64_t>(u[i + j]) + v[i];
                u[i + j] = static_cast<std::uint32_t>(sum);
                sum >>= 32;
            }
            // The carry out of the addition cancels the wrapped top limb: 0xFFFFFFFF + 1 becomes 0
            // once cut to 32 bits.
            u[j + dn] = static_cast<std::uint32_t>(u[j + dn] + sum);
        }
        q.limbs_[j] = static_cast<std::uint32_t>(qhat);
    }
    q.Trim();
    BigNatural r;
    // What is left in the low dn limbs of u is the remainder, still multiplied by 2^shift.
    r.limbs_.assign(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(dn));
    r.Trim();
    // Undo the normalisation of the remainder.
    if (shift != 0) {
        for (std::size_t i = 0; i < r.limbs_.size(); ++i) {
            const std::uint32_t next = i + 1 < r.limbs_.size() ? r.limbs_[i + 1] : 0u;
            r.limbs_[i] = (r.limbs_[i] >> shift) | (next << (32 - shift));
        }
        r.Trim();
    }
    quotient = std::move(q);
    remainder = std::move(r);
}

// Euclid's algorithm. If a < b, the first round merely swaps them, and a zero operand yields the
// other one.
BigNatural BigNatural::Gcd(BigNatural a, BigNatural b) {
    while (!b.IsZero()) {
        BigNatural q;
        BigNatural r;
        DivMod(a, b, q, r);
        a = std::move(b);
        b = std::move(r);
    }
    return a;
}

namespace {

BigNatural PowerOfTen(unsigned exponent) {
    BigNatural result(1);
    const BigNatural ten(10);
    for (unsigned i = 0; i < exponent; ++i) {
        result = result * ten;
    }
    return result;
}

BigNatural Quotient(const BigNatural& n, const BigNatural& d) {
    BigNatural q;
    BigNatural r;
    BigNatural::DivMod(n, d, q, r);
    return q;
}

}  // namespace

BigRational::BigRational(std::int64_t numerator, std::int64_t denominator) {
    if (denominator == 0) {
        throw std::domain_error("fraction with denominator 0");
    }
    // Magnitudes through unsigned arithmetic, so that INT64_MIN is no special case.
    const auto magnitude = [](std::int64_t v) {
        return v < 0 ? ~static_cast<std::uint64_t>(v) + 1u : static_cast<std::uint64_t>(v);
    };
    // A zero numerator over a negative denominator is marked negative here; Normalise clears that.
    negative_ = (numerator < 0) != (denominator < 0);
    num_ = BigNatural(magnitude(numerator));
    den_ = BigNatural(magnitude(denominator));
    Normalise();
}

BigRational::BigRational(bool negative, BigNatural num, BigNatural den)
    : negative_(negative), num_(std::move(num)), den_(std::move(den)) {
    if (den_.IsZero()) {
        throw std::domain_error("division by zero");
    }
    Normalise();
}

// Gives every value a single form, on which the memberwise equality depends: zero is always +0/1,
// and 6/4 has gcd 2 and becomes 3/2. The divisions by g leave no remainder, so dropping it in
// Quotient loses nothing.
void BigRational::Normalise() {
    if (num_.IsZero()) {
        negative_ = false;
        den_ = BigNatural(1);
        return;
    }
    const BigNatural g = BigNatural::Gcd(num_, den_);
    if (g != BigNatural(1)) {
        num_ = Quotient(num_, g);
        den_ = Quotient(den_, g);
    }
}

std::string BigRational::ToFraction() const {
    std::string text = negative_ ? "-" : "";
    text += num_.ToDecimal();
    if (den_ != BigNatural(1)) {
        text += "/" + den_.ToDecimal();
    }
    return text;
}

double BigRational::ToDouble() const {
    if (num_.IsZero()) {
        return 0.0;
    }
    // Scale so that the whole quotient has 63 or 64 significant bits, divide, and scale back.
    const auto shift =
        static_cast<long>(63 + den_.BitLength()) - static_cast<long>(num_.BitLength());
    const BigNatural n = shift > 0 ? num_ << static_cast<std::size_t>(shift) : num_;
    const BigNatural d = shift < 0 ? den_ << static_cast<std::size_t>(-shift) : den_;
    const BigNatural q = Quotient(n, d);
    const double value = std::ldexp(static_cast<double>(q.Low64()), static_cast<int>(-shift));
    return negative_ ? -value : value;
}

std::string BigRational::ToSignificant(int digits) const {
    if (digits < 1) {
        throw std::invalid_argument("at least one significant digit");
    }
    if (num_.IsZero()) {
        return "0";
    }
    // Find k so that |x| * 10^k lies in [10^(digits-1), 10^digits), then round that to a whole
    // number: floor((2 |x| 10^k + 1) / 2).
    const BigNatural low = PowerOfTen(static_cast<unsigned>(digits - 1));
    const BigNatural high = PowerOfTen(static_cast<unsigned>(digits));
    const auto decimalLength = [](const BigNatural& v) {
        return static_cast<long>(v.ToDecimal().size());
    };
    // For 9/1604 and ten digits this is 10 - (1 - 4) = 13. That gives an eleven-digit number, so
    // the loop below lowers k to 12 and gets 5610972569.
    long k = digits - (decimalLength(num_) - decimalLength(den_));
    const auto scaledRounded = [&](long exponent) {
        // Doubling the numerator and adding the denominator rounds halves up: 5/2 at exponent 0
        // gives (10 + 2) / 4 = 3. It works on the magnitude, so negative values round away from
        // zero.
        BigNatural n = num_ * BigNatural(2);
        BigNatural d = den_;
        if (exponent >= 0) {
            n = n * PowerOfTen(static_cast<unsigned>(exponent));
        } else {
            d = d * PowerOfTen(static_cast<unsigned>(-exponent));
        }
        return Quotient(n + d, d * BigNatural(2));
    };
    BigNatural rounded = scaledRounded(k);
    // The digit-length estimate is off by at most one either way; rounding up may also carry
    // into one more digit.
    while (rounded >= high) {
        --k;
        rounded = scaledRounded(k);
    }
    while (rounded < low) {
        ++k;
        rounded = scaledRounded(k);
        if (rounded >= high) {  // 9.99..95 rounds up to 10.00..0: one digit fewer after the point
            --k;
            rounded = scaledRounded(k);
            break;
        }
    }
    std::string figures = rounded.ToDecimal();
    std::string text;
    // k is the number of digits after the point. When it is 0 or less the figures are padded with
    // zeros, so 123456 to three digits has k = -3 and reads "123000".
    if (k <= 0) {
        text = figures + std::string(static_cast<std::size_t>(-k), '0');
    } else if (static_cast<std::size_t>(k) < figures.size()) {
        text = figures.substr(0, figures.size() - static_cast<std::size_t>(k)) + "." +
               figures.substr(figures.size() - static_cast<std::size_t>(k));
    } else {
        text = "0." + std::string(static_cast<std::size_t>(k) - figures.size(), '0') + figures;
    }
    return negative_ ? "-" + text : text;
}

BigRational operator+(const BigRational& a, const BigRational& b) {
    const BigNatural left = a.num_ * b.den_;
    const BigNatural right = b.num_ * a.den_;
    const BigNatural den = a.den_ * b.den_;
    if (a.negative_ == b.negative_) {
        return BigRational(a.negative_, left + right, den);
    }
    // Opposite signs: the larger magnitude keeps its sign.
    if (left >= right) {
        return BigRational(a.negative_, left - right, den);
    }
    return BigRational(b.negative_, right - left, den);
}

BigRational BigRational::operator-() const {
    BigRational negated = *this;
    // Zero keeps its positive sign; a negative zero would compare unequal to the ordinary one.
    if (!negated.num_.IsZero()) {
        negated.negative_ = !negated.negative_;
    }
    return negated;
}

BigRational operator-(const BigRational& a, const BigRational& b) {
    return a + (-b);
}

BigRational operator*(const BigRational& a, const BigRational& b) {
    return BigRational(a.negative_ != b.negative_, a.num_ * b.num_, a.den_ * b.den_);
}

BigRational operator/(const BigRational& a, const BigRational& b) {
    if (b.num_.IsZero()) {
        throw std::domain_error("division by zero");
    }
    return BigRational(a.negative_ != b.negative_, a.num_ * b.den_, a.den_ * b.num_);
}

std::strong_ordering operator<=>(const BigRational& a, const BigRational& b) {
    if (a.negative_ != b.negative_) {
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Cross-multiplying keeps the order because both denominators are positive. For two negatives
    // the result is then reversed, since the larger magnitude is the smaller number.
    const std::strong_ordering magnitude = (a.num_ * b.den_) <=> (b.num_ * a.den_);
    if (a.negative_) {
        return 0 <=> magnitude;
    }
    return magnitude;
}

// Squares repeatedly and multiplies in the powers whose bit is set: exponent 5 is binary 101, so
// base and base^4 are used. Exponent 0 gives 1, even for base 0.
BigRational BigRational::Power(const BigRational& base, unsigned exponent) {
    BigRational result(1);
    BigRational square = base;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1u) {
            result *= square;
        }
        // Skips the squaring after the last bit, whose result would go unused and cost the largest
        // multiplication.
        if (exponent > 1) {
            square *= square;
        }
    }
    return result;
}

}  // namespace kugidama
