// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "decimal.h"

extern "C" {
#include <bid_conf.h>
#include <bid_functions.h>
}

#include <algorithm>
#include <cstring>

namespace {

using u128 = unsigned __int128;

constexpr int kDigits = 34;         // decimal128 precision
// Six digits fewer than the format holds; dividedBy rounds from those extra digits.
constexpr int kDivisionDigits = 28; // precision of quotients
// Added to an exponent before it is stored, so that the field is never negative: -2 is stored as
// 6174.
constexpr int kExponentBias = 6176;
constexpr int kMinExponent = -6176;
constexpr int kMaxExponent = 6111;

// Powers of ten from 10^0 to 10^34, computed at compile time. The last entry is the first
// coefficient that is too large for 34 digits. The final multiplication leaves 10^35 in p, which
// still fits 128 bits.
struct Powers
{
    u128 of[kDigits + 1];
    constexpr Powers() : of()
    {
        u128 p = 1;
        for (int i = 0; i <= kDigits; ++i, p *= 10)
            of[i] = p;
    }
};
constexpr Powers kPowers;

// n must lie between 0 and kDigits; the table is read without a check.
u128 pow10(int n)
{
    return kPowers.of[n];
}

// Zero counts as one digit, and the count stops at 34: 999 gives 3, 1000 gives 4.
int digitCount(u128 c)
{
    int n = 1;
    while (n < kDigits && c >= kPowers.of[n])
        ++n;
    return n;
}

// Writes the decimal digits of c into out (most significant first); returns their count.
int toDigits(u128 c, char *out)
{
    // The largest power of ten that fits 64 bits, so that the digit loops divide 64-bit numbers.
    // Even the largest 128-bit value needs just two splits, which is why parts has two entries.
    constexpr std::uint64_t kChunk = 10000000000000000000ull; // 10^19
    std::uint64_t parts[2];
    int count = 0;
    while (c >= kChunk) {
        parts[count++] = std::uint64_t(c % kChunk);
        c /= kChunk;
    }
    char buf[40];
    int len = 0;
    // The len == 0 test makes zero come out as one digit instead of an empty text.
    for (std::uint64_t head = std::uint64_t(c); head != 0 || len == 0; head /= 10)
        buf[len++] = char('0' + head % 10);
    int n = 0;
    while (len > 0)
        out[n++] = buf[--len];
    while (count > 0) {
        std::uint64_t part = parts[--count];
        // Lower chunks are written at their full 19 digits, leading zeros included. 10^19 splits
        // into head 1 and part 0, and without the padding it would read 10.
        for (int k = 18; k >= 0; --k, part /= 10)
            out[n + k] = char('0' + part % 10);
        n += 19;
    }
    return n;
}

// Sign, coefficient and exponent of a finite decimal128 in binary integer encoding.
struct Parts
{
    // The value is coefficient × 10^exponent, so 1.50 is 150 with exponent -2 and stays distinct
    // from 15 with exponent -1.
    bool negative = false;
    u128 coefficient = 0;
    int exponent = 0;
};

// Copied bytewise, so the library's type and the class's two words need not alias each other. w[0]
// is the low half, w[1] the high half.
BID_UINT128 toBid(const std::uint64_t (&w)[2])
{
    BID_UINT128 b;
    std::memcpy(&b, w, sizeof b);
    return b;
}

void fromBid(const BID_UINT128 &b, std::uint64_t (&w)[2])
{
    std::memcpy(w, &b, sizeof b);
}

Parts decode(const std::uint64_t (&w)[2])
{
    Parts p;
    const std::uint64_t hi = w[1];
    p.negative = (hi >> 63) != 0;
    if ((hi & 0x6000000000000000ull) == 0x6000000000000000ull) {
        // Second encoding form: only non-canonical (read as zero) or special values, which the
        // operations used here never produce for finite operands.
        p.exponent = int((hi >> 47) & 0x3FFF) - kExponentBias;
        return p;
    }
    // Below the sign bit come 14 bits of exponent, then 49 bits that continue the low word into a
    // 113-bit coefficient. Those bits reach slightly past 10^34, and a coefficient that large
    // counts as zero.
    p.exponent = int((hi >> 49) & 0x3FFF) - kExponentBias;
    p.coefficient = (u128(hi & 0x1FFFFFFFFFFFFull) << 64) | w[0];
    if (p.coefficient >= pow10(kDigits))
        p.coefficient = 0;
    return p;
}

// The caller must keep the exponent within kMinExponent to kMaxExponent and the coefficient below
// 10^34; a larger value would spill into the neighbouring bits.
void encode(const Parts &p, std::uint64_t (&w)[2])
{
    const std::uint64_t hi = (p.negative ? (1ull << 63) : 0) |
                             (std::uint64_t(p.exponent + kExponentBias) << 49) |
                             std::uint64_t(p.coefficient >> 64);
    w[1] = hi;
    w[0] = std::uint64_t(p.coefficient);
}

// Brings significant digits and an exponent into decimal128's reach without changing the
// value: trailing zeros of the digits give way to the exponent where there are too many digits
// or the exponent is too small, zeros join the digits where the exponent is too large, and a
// zero takes the nearest exponent there is. False when no decimal128 holds the value exactly.
bool fitExactly(std::string &digits, long long &exponent)
{
    // read drops leading zeros, so an empty string here means zero, whose exponent can be moved
    // without changing the value.
    if (digits.empty()) {
        exponent = std::clamp<long long>(exponent, kMinExponent, kMaxExponent);
        return true;
    }
    int zeros = 0;
    while (zeros < digits.size() && digits[digits.size() - 1 - zeros] == '0')
        ++zeros;
    const long long excessDigits = std::max<long long>((long long)digits.size() - kDigits, 0);
    const long long belowRange = std::max<long long>(kMinExponent - exponent, 0);
    // Each dropped zero both shortens the digits and raises the exponent, so the larger need
    // covers both. A 1 with 39 zeros loses 6 of them and gets exponent 6; 35 digits ending in 7
    // have no zero to give and fail.
    const long long drop = std::max(excessDigits, belowRange);
    if (drop > zeros)
        return false;
    digits.resize(digits.size() - std::size_t(drop));
    exponent += drop;
    // The opposite case: 1e6112 becomes the digits 10 with exponent 6111, as long as the padded
    // digits stay within 34.
    if (exponent > kMaxExponent) {
        const long long pad = exponent - kMaxExponent;
        if ((long long)digits.size() + pad > kDigits)
            return false;
        digits.append(std::size_t(pad), '0');
        exponent = kMaxExponent;
    }
    return true;
}

} // namespace

Decimal::Decimal()
{
    encode(Parts{}, m_w);
}

Decimal Decimal::fromInt(int value)
{
    Decimal d;
    Parts p;
    p.negative = value < 0;
    // Widened before the sign is changed, because the negative of the smallest int does not fit an
    // int.
    p.coefficient = p.negative ? u128(-(long long)value) : u128(value);
    encode(p, d.m_w);
    return d;
}

// Incomplete means the text is not a whole number in this notation; OutOfRange means it is one,
// but decimal128 cannot hold it exactly. *out is written on Ok alone, and a null out makes this a
// pure check. Outside Scientific notation a leading sign ends the mantissa before its first digit,
// so the text is Incomplete.
Decimal::ReadStatus Decimal::read(std::string_view text, Notation notation, Decimal *out)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    Parts p;
    if (notation == Notation::Scientific && i < n && (text[i] == '+' || text[i] == '-')) {
        p.negative = text[i] == '-';
        ++i;
    }

    // Mantissa: the significant digits (leading zeros dropped) and the count of fraction digits.
    std::string digits;
    // Counted apart from the stored digits: "0.00" stores none but has three, which tells a zero
    // from a text without digits such as ".". Both "5." and ".5" pass.
    int mantissaDigits = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            ++mantissaDigits;
            if (seenPoint)
                ++fractionDigits;
            if (!digits.empty() || c != '0')
                digits += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return ReadStatus::Incomplete;

    // The exponent saturates far beyond anything a text of this length can bring back into
    // range, so the sum below stays exact wherever it matters.
    constexpr long long kSaturated = 100000000000LL;
    long long exponent = 0;
    if (i < n && notation == Notation::Scientific && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        int exponentDigits = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            ++exponentDigits;
            // Past the limit the digits are still consumed, so a very long exponent is reported as
            // out of range or belongs to a zero, not as malformed.
            if (exponent < kSaturated)
                exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponentDigits == 0)
            return ReadStatus::Incomplete;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return ReadStatus::Incomplete;

    // "1.50e3" has digits 150, exponent 3 and two fraction digits, giving 150 × 10^1. "0.05" gives
    // 5 × 10^-2.
    exponent -= fractionDigits;
    if (!fitExactly(digits, exponent))
        return ReadStatus::OutOfRange;
    // fitExactly has left at most 34 digits, so this cannot overflow 128 bits.
    for (char c : digits)
        p.coefficient = p.coefficient * 10 + u128(c - '0');
    p.exponent = int(exponent);
    if (out)
        encode(p, out->m_w);
    return ReadStatus::Ok;
}

// Folds both failures into nullopt; a caller that must tell them apart uses read.
std::optional<Decimal> Decimal::fromText(std::string_view text, Notation notation)
{
    Decimal d;
    if (read(text, notation, &d) != ReadStatus::Ok)
        return std::nullopt;
    return d;
}

namespace {

// The text form of a decimal128: its length, and its characters written to out.
struct Text
{
    explicit Text(const std::uint64_t (&w)[2]) : parts(decode(w))
    {
        len = toDigits(parts.coefficient, digits);
        // A positive exponent is written out as zeros, since this form has no exponent notation.
        // Zero is left out of that, so 0 × 10^3 reads 0.
        zeros = parts.exponent > 0 && parts.coefficient != 0 ? parts.exponent : 0;
        scale = parts.exponent < 0 ? -parts.exponent : 0;
        // Zero or less when the value is below one: 5 × 10^-2 has 1 - 2 = -1 and reads 0.05, while
        // 150 × 10^-2 has 1 and reads 1.50.
        integerDigits = len - scale;
    }

    // Must agree with write to the character, because appendTo makes exactly this much room and
    // write checks no bounds. For 0.05 it is 2 + 1 + 1 = 4. A negative zero gets no sign in either
    // method.
    int size() const
    {
        const bool sign = parts.negative && parts.coefficient != 0;
        if (scale == 0)
            return sign + len + zeros;
        if (integerDigits <= 0)
            return sign + 2 - integerDigits + len;
        return sign + len + 1;
    }

    void write(char *out) const
    {
        if (parts.negative && parts.coefficient != 0)
            *out++ = '-';
        if (scale == 0) {
            for (int k = 0; k < len; ++k)
                *out++ = digits[k];
            for (int k = 0; k < zeros; ++k)
                *out++ = '0';
        } else if (integerDigits <= 0) {
            *out++ = '0';
            *out++ = '.';
            for (int k = integerDigits; k < 0; ++k)
                *out++ = '0';
            for (int k = 0; k < len; ++k)
                *out++ = digits[k];
        } else {
            for (int k = 0; k < len; ++k) {
                if (k == integerDigits)
                    *out++ = '.';
                *out++ = digits[k];
            }
        }
    }

    Parts parts;
    char digits[kDigits + 1];
    int len = 0;
    int zeros = 0;
    int scale = 0;
    int integerDigits = 0;
};

} // namespace

std::string Decimal::toString() const
{
    std::string s;
    appendTo(s);
    return s;
}

void Decimal::appendTo(std::string &out) const
{
    const Text text(m_w);
    // Kept as an offset, not a pointer, because resize may move the string's buffer.
    const std::size_t at = out.size();
    out.resize(at + std::size_t(text.size()));
    text.write(out.data() + at);
}

// Counts stored fraction digits, trailing zeros included: 1.50 gives 2. It is negative when the
// exponent is positive.
int Decimal::scale() const
{
    return -decode(m_w).exponent;
}

bool Decimal::isZero() const
{
    return decode(m_w).coefficient == 0;
}

bool Decimal::isNegative() const
{
    const Parts p = decode(m_w);
    return p.negative && p.coefficient != 0;
}

// Clears just the sign bit of the high word, so the exponent, and with it the number of decimals
// shown, stays the same.
Decimal Decimal::abs() const
{
    Decimal d = *this;
    d.m_w[1] &= ~(1ull << 63);
    return d;
}

// Exact up to 34 digits, beyond that rounded with ties to even. The flags are local and dropped,
// so the caller is not told of a rounding; the same holds for subtraction and multiplication.
Decimal Decimal::operator+(const Decimal &other) const
{
    _IDEC_flags flags = 0;
    Decimal d;
    fromBid(bid128_add(toBid(m_w), toBid(other.m_w), BID_ROUNDING_TO_NEAREST, &flags), d.m_w);
    return d;
}

Decimal Decimal::operator-(const Decimal &other) const
{
    _IDEC_flags flags = 0;
    Decimal d;
    fromBid(bid128_sub(toBid(m_w), toBid(other.m_w), BID_ROUNDING_TO_NEAREST, &flags), d.m_w);
    return d;
}

Decimal Decimal::operator*(const Decimal &other) const
{
    _IDEC_flags flags = 0;
    Decimal d;
    fromBid(bid128_mul(toBid(m_w), toBid(other.m_w), BID_ROUNDING_TO_NEAREST, &flags), d.m_w);
    return d;
}

Decimal Decimal::dividedBy(const Decimal &divisor) const
{
    // Divide truncating to 34 digits and keep the inexact flag as a sticky bit, then round to
    // 28 digits: that gives the correctly rounded 28-digit quotient (no double rounding).
    _IDEC_flags flags = 0;
    Decimal d;
    fromBid(bid128_div(toBid(m_w), toBid(divisor.m_w), BID_ROUNDING_TO_ZERO, &flags), d.m_w);
    Parts p = decode(d.m_w);
    const int excess = digitCount(p.coefficient) - kDivisionDigits;
    // A short quotient such as 1 / 4 = 0.25 is returned as it is, without being padded to 28
    // digits.
    if (excess <= 0)
        return d;
    const u128 unit = pow10(excess);
    u128 kept = p.coefficient / unit;
    const u128 dropped = p.coefficient % unit;
    const u128 half = unit / 2;
    const bool inexact = (flags & BID_INEXACT_EXCEPTION) != 0;
    // For 2 / 3 the dropped digits are 666666 against a half of 500000, so the last kept 6 becomes
    // 7. At exactly half, the inexact flag shows that the true quotient lies above it and rounds
    // up; a real tie goes to the even digit.
    if (dropped > half || (dropped == half && (inexact || (kept & 1) != 0)))
        ++kept;
    p.exponent += excess;
    // Rounding up 28 nines carries to 10^28, one digit too many; moving its zero into the exponent
    // leaves the value unchanged.
    if (kept == pow10(kDivisionDigits)) {
        kept /= 10;
        ++p.exponent;
    }
    p.coefficient = kept;
    encode(p, d.m_w);
    return d;
}

// Quantize takes its target exponent from fen, 1 × 10^-2, so 5 becomes 5.00. Ties go away from
// zero: 0.125 gives 0.13 and -0.125 gives -0.13. A value that would need more than 34 digits at
// two decimals becomes NaN.
Decimal Decimal::roundedToFen() const
{
    Decimal fen;
    Parts q;
    q.coefficient = 1;
    q.exponent = -2;
    encode(q, fen.m_w);
    _IDEC_flags flags = 0;
    Decimal d;
    fromBid(bid128_quantize(toBid(m_w), toBid(fen.m_w), BID_ROUNDING_TIES_AWAY, &flags), d.m_w);
    return d;
}

// Compares values, not decimals: 1.5 and 1.500 are whole fen, 1.005 is not, as it rounds to 1.01.
// A NaN from the rounding equals nothing and gives false.
bool Decimal::isWholeFen() const
{
    return roundedToFen() == *this;
}

// Numeric equality, for which 100 equals 100.00 and negative zero equals zero; comparing the
// stored words would tell them apart.
bool Decimal::operator==(const Decimal &other) const
{
    _IDEC_flags flags = 0;
    return bid128_quiet_equal(toBid(m_w), toBid(other.m_w), &flags) != 0;
}

bool Decimal::operator<(const Decimal &other) const
{
    _IDEC_flags flags = 0;
    return bid128_quiet_less(toBid(m_w), toBid(other.m_w), &flags) != 0;
}
