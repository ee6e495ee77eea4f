// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ChangeMoney.h"

#include <cstring>

namespace {

// Unit word for each decimal position, indexed by position + 2: fen, jiao, yuan, then the
// powers of ten up to 10^16.
// Each word is one character, three bytes in UTF-8.
constexpr const char *format_word[19] = {"分", "角", "元", "拾", "佰", "仟", "万", "拾", "佰", "仟",
                                         "亿", "拾", "佰", "仟", "万", "拾", "佰", "仟", "兆"};
constexpr const char *format_num[10] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr const char *kWhole = "整";
constexpr const char *kNegative = "负";
constexpr int kHighestPosition = 16;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string Num2MoneyFormat(std::string_view text, bool *ok)
{
    if (ok)
        *ok = false;

    // real_numbers: the digits at positions k, k-1, ..., 0, -1, -2, most significant first.
    int real_numbers[kHighestPosition + 3];
    const int n = int(text.size());
    int i = 0;
    const bool negative = i < n && text[i] == '-';
    if (negative)
        ++i;
    while (i < n && text[i] == '0' && i + 1 < n && isDigit(text[i + 1]))
        ++i; // leading zeros
    const int integerStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const int integerDigits = i - integerStart;
    if (integerDigits == 0 || integerDigits > kHighestPosition + 1)
        return std::string();
    int fraction[2] = {0, 0};
    if (i < n && text[i] == '.') {
        ++i;
        for (int f = 0; i < n && isDigit(text[i]); ++i, ++f) {
            if (f < 2)
                fraction[f] = text[i] - '0';
        }
    }
    if (i != n)
        return std::string();

    const int k = integerDigits - 1; // integerDigits counts from the highest non-zero digit
    int count = 0;
    for (int p = integerStart; p < integerStart + integerDigits; ++p)
        real_numbers[count++] = text[p] - '0';
    real_numbers[count++] = fraction[0];
    real_numbers[count++] = fraction[1];

    // change_words, with room in front for the sign word.
    const char *change_words[1 + 2 * (kHighestPosition + 3) + 2];
    int words = 1;
    int zflag = 0;
    bool allZero = true;
    for (int idx = 0; idx < count; ++idx) {
        const int position = k - idx;
        const int d = real_numbers[idx];
        if (d != 0)
            allZero = false;
        if (d > 0 || words == 1) {
            if (zflag != 0) {
                change_words[words++] = format_num[0];
                zflag = 0;
            }
            change_words[words++] = format_num[d];
            change_words[words++] = format_word[position + 2];
        } else if (position == 0) {
            change_words[words++] = format_word[2];
            zflag = 0;
        } else if ((position == 4 || position == 8 || position == 12 || position == 16) &&
                   zflag < 3) {
            change_words[words++] = format_word[position + 2];
            zflag = 0;
        } else if (position == 8 && zflag == 3) {
            // Positions 9 to 11 are zero right under a written 万 of the 万亿 group (only that
            // word can leave exactly three zeros here): the group still needs its 亿, so that
            // 10^12 reads 壹万亿 and not 壹万.
            change_words[words++] = format_word[position + 2];
            zflag = 0;
        } else {
            ++zflag;
        }
    }
    const char *last = change_words[words - 1];
    if (last != format_word[0] && last != format_word[1])
        change_words[words++] = kWhole;

    int first = 1;
    if (negative && !allZero)
        change_words[first = 0] = kNegative;
    if (ok)
        *ok = true;
    // Every word is one character of three bytes in UTF-8: written into one buffer, then one
    // string made of it.
    char bytes[3 * (1 + 2 * (kHighestPosition + 3) + 2)];
    std::size_t size = 0;
    for (int w = first; w < words; ++w, size += 3)
        std::memcpy(bytes + size, change_words[w], 3);
    return std::string(bytes, size);
}
