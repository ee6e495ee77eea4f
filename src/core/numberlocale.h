// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The characters in which a locale writes numbers, each a Unicode code point: what a number
// field's validator and the contract amount's reading take for a digit, a decimal point, a
// digit-group separator, the signs and the exponent mark in either case. The window takes them
// from its validator's locale (the other case from the toolkit's own case tables, since the
// mark need not be Latin: Ukrainian writes a Cyrillic е); the page writes numbers as zh_CN
// does.
struct NumberLocale
{
    char32_t decimalPoint = U'.';
    char32_t groupSeparator = U',';
    char32_t exponential = U'e';
    char32_t exponentialOtherCase = U'E'; // the mark in its other case, which is admitted too
    char32_t positiveSign = U'+';
    char32_t negativeSign = U'-';
    char32_t zeroDigit = U'0'; // the digits are the ten code points from this one

    // The C locale.
    static NumberLocale c() { return NumberLocale(); }
    // Chinese as written in mainland China: the C locale's characters.
    static NumberLocale zhCN() { return NumberLocale(); }
};
