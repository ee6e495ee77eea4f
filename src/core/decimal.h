// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An exact decimal number that remembers its scale (the number of places it shows).
//
// Read from field text, combined exactly (sums keep the larger scale, products add scales),
// rounded half-up to fen where amounts are made, and shown in a plain text form that keeps the
// scale: 30.50 stays 30.50, .5 shows as 0.5, 1e3 as 1000. Backed by IEEE 754-2008 decimal128
// (34 significant digits).
class Decimal
{
public:
    // Plain: digits with an optional point, either side of which may be empty (not both).
    // Scientific: additionally an optional leading sign and an exponent (e or E, optional sign,
    // at least one digit), as the amount field admits.
    enum class Notation { Plain, Scientific };

    enum class ReadStatus {
        Ok,
        Incomplete, // not a complete number: empty, ".", "-", "1e", "e5", "1,000", ...
        OutOfRange, // a complete number whose value no decimal128 holds exactly: more than 34
                    // significant digits before its trailing zeros, or too large or too small
    };

    Decimal(); // 0 with scale 0
    static Decimal fromInt(int value);

    // The text is ASCII (UTF-8 text with any other character does not read).
    static ReadStatus read(std::string_view text, Notation notation, Decimal *out);
    static std::optional<Decimal> fromText(std::string_view text,
                                           Notation notation = Notation::Plain);

    // Optional minus, integer digits without leading zeros, then a point and exactly scale()
    // digits when the scale is positive. Never an exponent; a zero never shows a minus sign.
    std::string toString() const;
    // Append the text form, without a temporary string.
    void appendTo(std::string &out) const;
    int scale() const;

    bool isZero() const;
    bool isNegative() const; // below zero; a negative zero is not negative
    Decimal abs() const;

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }

    // Quotient correct to 28 significant digits, ties to the even digit; exact quotients keep
    // their natural scale (3000 / 100 = 30).
    Decimal dividedBy(const Decimal &divisor) const;

    // Rounded half-up (ties away from zero) to two places; the result has scale 2.
    Decimal roundedToFen() const;
    // True when rounding to fen would change nothing but the scale.
    bool isWholeFen() const;

    bool operator==(const Decimal &other) const;
    bool operator!=(const Decimal &other) const { return !(*this == other); }
    bool operator<(const Decimal &other) const;
    bool operator>(const Decimal &other) const { return other < *this; }
    bool operator<=(const Decimal &other) const { return !(other < *this); }
    bool operator>=(const Decimal &other) const { return !(*this < other); }

private:
    alignas(16) std::uint64_t m_w[2]; // decimal128, binary integer encoding, little-endian words
};
