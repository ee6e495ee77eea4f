// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "fieldcheck.h"

#include "utf8.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A character of the locale's numbers in the C locale's: a digit, '+', '-', '.', ',' (a digit
// group separator) or 'e'; 0 for any other. The text is read in UTF-16 units, so a character
// beyond the Basic Multilingual Plane is none of them.
char toCLocale(char32_t c, const NumberLocale &l)
{
    if (c > 0xFFFF)
        return 0;
    if (c >= l.zeroDigit && c < l.zeroDigit + 10)
        return char('0' + (c - l.zeroDigit));
    if (c >= U'0' && c <= U'9')
        return char(c);
    if (c == l.positiveSign || c == U'+')
        return '+';
    if (c == l.negativeSign || c == U'-' || c == 0x2212)
        return '-';
    if (c == l.decimalPoint)
        return '.';
    if (c == l.groupSeparator)
        return ',';
    if (c == l.exponential || c == l.exponentialOtherCase)
        return 'e';
    // Where the group separator is a no-break space, people type a plain one.
    if ((l.groupSeparator == 0xA0 || l.groupSeparator == 0x202F) && c == U' ')
        return ',';
    return 0;
}

constexpr int kDecimals = 2;

// The characters, one by one: false for one that can never be part of a number here.
bool charactersFit(const std::u32string &text, const NumberLocale &locale, bool *empty)
{
    bool lastWasE = false;
    bool lastWasDigit = false;
    int eCount = 0;
    int pointCount = 0;
    bool inFraction = false;
    int fractionDigits = 0;
    *empty = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = toCLocale(text[i], locale);
        if (isDigit(c)) {
            if (inFraction && kDecimals < ++fractionDigits)
                return false;
            lastWasDigit = true;
        } else {
            switch (c) {
            case '.':
                if (++pointCount > 1)
                    return false;
                inFraction = true;
                break;
            case '+':
            case '-':
                if (i != 0 && !lastWasE)
                    return false;
                break;
            case ',':
                if (!lastWasDigit || pointCount > 0)
                    return false;
                break;
            case 'e':
                if (++eCount > 1)
                    return false;
                inFraction = false; // the exponent's digits are no decimals
                break;
            default:
                return false;
            }
            lastWasDigit = false;
        }
        lastWasE = c == 'e';
        if (c != ',')
            *empty = false;
    }
    return true;
}

// The text as the locale's number reader takes it, in C characters without the group
// separators; false where the text is no number in the locale: white space alone, a second
// point or one after the exponent mark, or digit groups not of three (the first of one to
// three), or a separator next to the point or exponent mark or at the end.
bool inCLocale(const std::u32string &text, const NumberLocale &locale, std::string *out)
{
    std::size_t idx = 0;
    std::size_t end = text.size();
    while (idx < end && isWhiteSpace(text[idx]))
        ++idx;
    if (idx == end)
        return false;
    while (idx < end && isWhiteSpace(text[end - 1]))
        --end;

    const long long none = -1;
    long long point = none, exponent = none, lastSeparator = none, digitsStart = none;
    for (; idx < end; ++idx) {
        const char c = toCLocale(text[idx], locale);
        const long long at = (long long)idx;
        if (c == '.') {
            if (point != none || exponent != none)
                return false;
            point = at;
        } else if (c == 'e') {
            exponent = at;
        }
        if (digitsStart == none && isDigit(c)) {
            digitsStart = at;
        } else if (c == ',') {
            if (point != none || exponent != none)
                return false;
            if (lastSeparator != none && at - lastSeparator != 4)
                return false;
            if (lastSeparator == none && (digitsStart == none || at - digitsStart > 3))
                return false;
            lastSeparator = at;
            continue;
        } else if (c == '.' || c == 'e') {
            if (lastSeparator != none && at - lastSeparator != 4)
                return false;
            lastSeparator = none;
        }
        *out += c;
    }
    const long long last = (long long)end;
    if (lastSeparator + 1 == last)
        return false;
    if (lastSeparator != none && last - lastSeparator != 4)
        return false;
    return true;
}

// A positive number as its significant digits d1 d2 ... (no leading or trailing zeros) and
// the exponent e of 0.d1d2... x 10^e.
struct Magnitude
{
    std::string digits;
    long long exponent = 0;
};

bool operator<(const Magnitude &a, const Magnitude &b)
{
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent;
    return a.digits < b.digits; // equal length of zeros stripped: the shorter is the smaller
}

// A whole number, exactly, as decimal digits (least significant first), times small factors.
void multiply(std::vector<std::uint32_t> &digits, std::uint64_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &d : digits) {
        const std::uint64_t v = d * factor + carry;
        d = std::uint32_t(v % 10);
        carry = v / 10;
    }
    for (; carry != 0; carry /= 10)
        digits.push_back(std::uint32_t(carry % 10));
}

Magnitude magnitudeOf(const std::vector<std::uint32_t> &digits, long long tenths)
{
    Magnitude m;
    for (auto d = digits.rbegin(); d != digits.rend(); ++d)
        m.digits += char('0' + *d);
    m.digits.erase(m.digits.find_last_not_of('0') + 1);
    m.exponent = (long long)digits.size() + tenths;
    return m;
}

// The bounds of a binary64 number, as a correctly rounding reader meets them: from
// 2^1024 - 2^970 (halfway between the largest finite number and 2^1024) a number becomes
// infinite; up to 2^-1075 (half the smallest subnormal one, a tie going to the even zero) a
// positive number becomes zero.
struct Bounds
{
    Magnitude infinite;
    Magnitude zero;
};

const Bounds &bounds()
{
    static const Bounds b = [] {
        std::vector<std::uint32_t> two{1};
        for (int i = 0; i < 970; ++i)
            multiply(two, 2);
        multiply(two, 134217727); // 2^54 - 1 = (2^27 - 1)(2^27 + 1)
        multiply(two, 134217729);
        std::vector<std::uint32_t> five{1};
        for (int i = 0; i < 1075; ++i)
            multiply(five, 5); // 2^-1075 = 5^1075 / 10^1075
        return Bounds{magnitudeOf(two, 0), magnitudeOf(five, -1075)};
    }();
    return b;
}

// Whether the C text reads as a finite binary64 number (and a non-zero one as non-zero): an
// optional sign, digits with an optional point (at least one digit on either side) and an
// optional exponent of e, an optional sign and digits.
bool readsAsNumber(const std::string &s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::string all; // the mantissa's digits, without the point
    long long fraction = 0;
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i]))
        all += s[i++];
    const bool intDigits = i > intStart;
    bool fractionDigits = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            all += s[i++];
            ++fraction;
            fractionDigits = true;
        }
    }
    if (!intDigits && !fractionDigits)
        return false;
    long long exponent = 0;
    if (i < s.size() && s[i] == 'e') {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negative = s[i++] == '-';
        const std::size_t expStart = i;
        // Saturated far beyond any bound a text can come back from.
        for (; i < s.size() && isDigit(s[i]); ++i) {
            if (exponent < 1000000000000LL)
                exponent = exponent * 10 + (s[i] - '0');
        }
        if (i == expStart)
            return false;
        if (negative)
            exponent = -exponent;
    }
    if (i != s.size())
        return false;

    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos)
        return true; // zero
    Magnitude m;
    m.digits = all.substr(first);
    m.digits.erase(m.digits.find_last_not_of('0') + 1);
    m.exponent = (long long)(all.size() - first) - fraction + exponent;
    const Bounds &b = bounds();
    return m < b.infinite && b.zero < m;
}

} // namespace

Validity checkAmountText(std::string_view text, const NumberLocale &locale)
{
    const std::u32string chars = decodeUtf8(text);
    bool empty = true;
    if (!charactersFit(chars, locale, &empty))
        return Validity::Invalid;
    if (empty)
        return Validity::Intermediate;
    std::string plain;
    if (!inCLocale(chars, locale, &plain) || !readsAsNumber(plain))
        return Validity::Intermediate;
    return Validity::Acceptable;
}

Validity checkPercentageText(std::string_view text)
{
    if (text == "100")
        return Validity::Acceptable;
    std::size_t i = 0;
    while (i < text.size() && i < 2 && isDigit(text[i]))
        ++i;
    if (i == text.size())
        return Validity::Intermediate; // up to two digits: on the way to 100 or to 12.5
    if (text[i] != '.')
        return Validity::Invalid;
    std::size_t decimals = 0;
    for (++i; i < text.size() && decimals < 2 && isDigit(text[i]); ++i)
        ++decimals;
    if (i != text.size())
        return Validity::Invalid;
    return decimals == 0 ? Validity::Intermediate : Validity::Acceptable;
}
