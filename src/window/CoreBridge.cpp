// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "CoreBridge.h"

#include <QLocale>
#include <QVector>

namespace {

// A locale's character as one code point (the toolkit gives a QChar or, with Qt 6, a string).
template <typename Text> char32_t codePoint(const Text &text, char32_t fallback)
{
    const QVector<uint> units = QString(text).toUcs4();
    return units.isEmpty() ? fallback : char32_t(units.first());
}

} // namespace

NumberLocale numberLocale(const QLocale &locale)
{
    NumberLocale l;
    l.decimalPoint = codePoint(locale.decimalPoint(), U'.');
    l.groupSeparator = codePoint(locale.groupSeparator(), U',');
    l.exponential = codePoint(locale.exponential(), U'e');
    // The mark in its other case, by the toolkit's case tables (Qt 5 writes it in lower case,
    // Qt 6 zh_CN's in upper case; each admits both).
    const QString mark(locale.exponential());
    l.exponentialOtherCase =
        codePoint(mark.toUpper() != mark ? mark.toUpper() : mark.toLower(), U'E');
    l.positiveSign = codePoint(locale.positiveSign(), U'+');
    l.negativeSign = codePoint(locale.negativeSign(), U'-');
    l.zeroDigit = codePoint(locale.zeroDigit(), U'0');
    return l;
}
