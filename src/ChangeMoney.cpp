#include "ChangeMoney.h"

namespace {

// Unit word for each decimal position, indexed by position + 2: fen, jiao, yuan, then the
// powers of ten up to 10^16.
constexpr char16_t format_word[19] = {u'分', u'角', u'元', u'拾', u'佰', u'仟', u'万',
                                      u'拾', u'佰', u'仟', u'亿', u'拾', u'佰', u'仟',
                                      u'万', u'拾', u'佰', u'仟', u'兆'};
constexpr char16_t format_num[10] = {u'零', u'壹', u'贰', u'叁', u'肆',
                                     u'伍', u'陆', u'柒', u'捌', u'玖'};
constexpr char16_t kWhole = u'整';
constexpr char16_t kNegative = u'负';
constexpr int kHighestPosition = 16;

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString Num2MoneyFormat(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;

    // real_numbers: the digits at positions k, k-1, ..., 0, -1, -2, most significant first.
    int real_numbers[kHighestPosition + 3];
    const int n = text.size();
    int i = 0;
    const bool negative = i < n && text[i] == QLatin1Char('-');
    if (negative)
        ++i;
    while (i < n && text[i] == QLatin1Char('0') && i + 1 < n && isDigit(text[i + 1]))
        ++i; // leading zeros
    const int integerStart = i;
    while (i < n && isDigit(text[i]))
        ++i;
    const int integerDigits = i - integerStart;
    if (integerDigits == 0 || integerDigits > kHighestPosition + 1)
        return QString();
    int fraction[2] = {0, 0};
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        for (int f = 0; i < n && isDigit(text[i]); ++i, ++f) {
            if (f < 2)
                fraction[f] = text[i].unicode() - '0';
        }
    }
    if (i != n)
        return QString();

    const int k = integerDigits - 1; // integerDigits counts from the highest non-zero digit
    int count = 0;
    for (int p = integerStart; p < integerStart + integerDigits; ++p)
        real_numbers[count++] = text[p].unicode() - '0';
    real_numbers[count++] = fraction[0];
    real_numbers[count++] = fraction[1];

    // change_words, with room in front for the sign word.
    char16_t change_words[1 + 2 * (kHighestPosition + 3) + 2];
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
    const char16_t last = change_words[words - 1];
    if (last != format_word[0] && last != format_word[1])
        change_words[words++] = kWhole;

    int first = 1;
    if (negative && !allZero)
        change_words[first = 0] = kNegative;
    if (ok)
        *ok = true;
    return QString(reinterpret_cast<const QChar *>(change_words + first), words - first);
}
