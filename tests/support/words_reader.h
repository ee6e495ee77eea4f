// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// Test-only: reads financial upper-case words back into an amount, written independently of
// the converter so that one can check the other. "壹万亿零壹元整" -> "1000000000001.00".
// Returns an empty string for words that are not well formed.

#include <QString>

#include <cstdint>
#include <vector>

inline QString readUpperCaseWords(const QString &words)
{
    static const QString kDigits = QString::fromUtf8("零壹贰叁肆伍陆柒捌玖");
    int i = 0;
    const int n = words.size();
    bool negative = false;
    if (i < n && words[i] == QChar(u'负')) {
        negative = true;
        ++i;
    }

    // Integer part: digit words with 拾佰仟 inside a group, groups closed by 万, 亿 or 兆.
    // A closing unit multiplies everything after the last larger closing unit.
    struct Group
    {
        std::uint64_t value;
        int magnitude;
    };
    std::vector<Group> groups;
    std::uint64_t section = 0;
    int digit = -1; // pending digit word
    auto pow10 = [](int m) {
        std::uint64_t p = 1;
        while (m-- > 0)
            p *= 10;
        return p;
    };
    bool sawYuan = false;
    for (; i < n; ++i) {
        const QChar c = words[i];
        if (c == QChar(u'元')) {
            section += std::uint64_t(digit > 0 ? digit : 0);
            sawYuan = true;
            ++i;
            break;
        }
        const int d = kDigits.indexOf(c);
        if (d >= 0) {
            if (digit > 0)
                return QString(); // two digit words in a row
            digit = d;
            continue;
        }
        int small = 0;
        int big = 0;
        switch (c.unicode()) {
        case u'拾':
            small = 1;
            break;
        case u'佰':
            small = 2;
            break;
        case u'仟':
            small = 3;
            break;
        case u'万':
            big = 4;
            break;
        case u'亿':
            big = 8;
            break;
        case u'兆':
            big = 16;
            break;
        default:
            return QString();
        }
        if (small) {
            if (digit <= 0)
                return QString();
            section += std::uint64_t(digit) * pow10(small);
            digit = -1;
        } else {
            std::uint64_t v = section + std::uint64_t(digit > 0 ? digit : 0);
            section = 0;
            digit = -1;
            while (!groups.empty() && groups.back().magnitude < big) {
                v += groups.back().value;
                groups.pop_back();
            }
            if (v == 0)
                return QString(); // a closing unit over nothing
            groups.push_back({v * pow10(big), big});
        }
    }
    if (!sawYuan)
        return QString();
    std::uint64_t yuan = section;
    for (const Group &g : groups)
        yuan += g.value;

    // After 元: 整, or jiao and/or fen, with 零 standing for a zero jiao before a fen.
    int jiao = 0;
    int fen = 0;
    if (i < n && words[i] == QChar(u'整')) {
        ++i;
    } else {
        bool zeroJiao = false;
        if (i < n && words[i] == QChar(u'零')) {
            zeroJiao = true;
            ++i;
        }
        int d = i < n ? kDigits.indexOf(words[i]) : -1;
        if (d <= 0)
            return QString();
        ++i;
        if (i < n && words[i] == QChar(u'角') && !zeroJiao) {
            jiao = d;
            ++i;
            d = i < n ? kDigits.indexOf(words[i]) : -1;
            if (d > 0 && i + 1 < n && words[i + 1] == QChar(u'分')) {
                fen = d;
                i += 2;
            }
        } else if (i < n && words[i] == QChar(u'分')) {
            fen = d;
            ++i;
        } else {
            return QString();
        }
    }
    if (i != n)
        return QString();
    const bool zero = yuan == 0 && jiao == 0 && fen == 0;
    if (negative && zero)
        return QString();
    return QString::fromLatin1(negative ? "-" : "") + QString::number(yuan) + QLatin1Char('.') +
           QString::number(jiao) + QString::number(fen);
}
