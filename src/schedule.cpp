/*
 * Splits a contract amount into installments by percentage, with or without tax, and writes them
 * out through a text rule. count builds the records and traces them to standard output; getResult
 * later cuts the rule once and fills the same pieces in for each record. readContractAmount stands
 * before both: it turns the amount field's text into a Decimal or says why it cannot. Amounts are
 * rounded to the fen one by one, and the difference that leaves is carried into the last record,
 * so the total stays exact.
 */
#include "schedule.h"

#include "ChangeMoney.h"
#include "platform.h"

#include <cstddef>

namespace {

Decimal hundred()
{
    return Decimal::fromInt(100);
}

QString words(const Decimal &amount)
{
    return Num2MoneyFormat(amount.toString());
}

} // namespace

namespace {

// The split by a precomputed 100 + tax rate.
TaxSplit splitTaxBy(const Decimal &amount, const Decimal &hundredPlusRate)
{
    // The tax-exclusive part is amount / (100 + rate) * 100, and the tax is what remains, not a
    // second rounded product, so the two add up to the amount. At 6 percent, 100 gives 94.34 and
    // 5.66.
    const Decimal notax = (amount.dividedBy(hundredPlusRate) * hundred()).roundedToFen();
    return {notax, (amount - notax).roundedToFen()};
}

} // namespace

TaxSplit splitTax(const Decimal &amount, const Decimal &taxRate)
{
    return splitTaxBy(amount, hundred() + taxRate);
}

CountResult count(const Decimal &contractMoney, const QVector<Decimal> &rates,
                  const QString &tax_rate, int rowCount)
{
    CountResult result;
    const bool taxed = !tax_rate.isEmpty();
    Decimal hundredPlusRate;
    if (taxed) {
        // A tax rate that does not read as a number ends the call here, with no records and no
        // trace. Otherwise the divisor is worked out once for all records.
        const std::optional<Decimal> t = Decimal::fromText(tax_rate);
        if (!t)
            return result;
        hundredPlusRate = hundred() + *t;
    }

    // Reads taxed and hundredPlusRate by reference, so both must be set before the first call. A
    // taxed record keeps the tax rate as the text that was entered, not as the parsed number.
    auto makeRecord = [&](const Decimal &rate, const Decimal &amount) -> Mondel {
        if (!taxed)
            return Model(rate, amount, words(amount));
        const TaxSplit split = splitTaxBy(amount, hundredPlusRate);
        return Model_Tax(rate, amount, words(amount), tax_rate, split.amount_notax,
                         split.amount_tax);
    };

    // What is still unassigned. Each installment is subtracted after rounding, so the rounding
    // differences collect in shengyuMoney, which can end slightly above or below zero even when
    // the rates total 100.
    Decimal shengyuMoney = contractMoney;
    Decimal shengyuRate = hundred();
    result.mondels.reserve(rates.size() + 1);
    for (const Decimal &r : rates) {
        const Decimal rateMoney = (contractMoney * r).dividedBy(hundred()).roundedToFen();
        shengyuMoney -= rateMoney;
        shengyuRate -= r;
        result.mondels.append(makeRecord(r, rateMoney));
    }

    // More rows than rates means that a row has no percentage yet. With a contract of 1000, rates
    // 30 and 30 and three rows, the added record gets 40 percent and 400. With no rates and one
    // row it gets the whole contract.
    if (rates.size() < rowCount) {
        result.mondels.append(makeRecord(shengyuRate, shengyuMoney));
        result.shengyuRate = shengyuRate;
    } else if (!result.mondels.isEmpty()) {
        // The residue goes into the last record in place. For 0.05 at 50 and 50, both halves round
        // up to 0.03, the residue is -0.01 and the last amount becomes 0.02. The words and the tax
        // split were made from the old amount, so both have to be made again.
        Mondel &last = result.mondels.last();
        Model &base = record(last);
        base.lowMoney += shengyuMoney;
        base.upMoney = words(base.lowMoney);
        if (auto *taxedLast = std::get_if<Model_Tax>(&last)) {
            const TaxSplit split = splitTaxBy(base.lowMoney, hundredPlusRate);
            taxedLast->amount_notax = split.amount_notax;
            taxedLast->amount_tax = base.lowMoney - split.amount_notax;
        }
    }

    // Comes after the residue has been moved, so the trace shows the final amounts.
    checkMondel(result.mondels);
    return result;
}

QByteArray traceText(const Mondels &mondels)
{
    QByteArray out;
    // About 24 bytes a line, plus one line for the totals; this is only a capacity, and longer
    // lines still fit.
    out.reserve((mondels.size() + 1) * 24);
    Decimal rateSum;
    Decimal moneySum;
    auto line = [&out](const Decimal &rate, const Decimal &money) {
        rate.appendTo(out);
        out += ' ';
        money.appendTo(out);
        out += '\n';
    };
    for (const Mondel &m : mondels) {
        const Model &r = record(m);
        line(r.rate, r.lowMoney);
        rateSum += r.rate;
        moneySum += r.lowMoney;
    }
    // The totals line is written even for an empty list. For records made by count, the second
    // figure equals the contract amount.
    line(rateSum, moneySum);
    return out;
}

void checkMondel(const Mondels &mondels)
{
    writeToStandardOutput(traceText(mondels));
}

bool writeToStandardOutput(const QByteArray &bytes)
{
    return platform::writeStandardOutput(bytes.constData(), std::size_t(bytes.size()));
}

namespace {

enum class Placeholder { Rate, LowMoney, UpMoney, TaxRate, AmountNotax, AmountTax };

struct Name
{
    QLatin1String text;
    Placeholder placeholder;
};

// No name is a prefix of another, so at most one matches at any dollar sign.
const Name kNames[] = {
    {QLatin1String("$rate"), Placeholder::Rate},
    {QLatin1String("$lowMoney"), Placeholder::LowMoney},
    {QLatin1String("$upMoney"), Placeholder::UpMoney},
    {QLatin1String("$tax_rate"), Placeholder::TaxRate},
    {QLatin1String("$amount_notax"), Placeholder::AmountNotax},
    {QLatin1String("$amount_tax"), Placeholder::AmountTax},
};

// Holds offsets into the rule, not a copy of its text, so pieces are only meaningful with the very
// rule they were cut from. The length is 0 where two placeholders touch.
struct Piece
{
    int from = 0; // literal text of the rule before the placeholder
    int length = 0;
    bool hasPlaceholder = false;
    Placeholder placeholder = Placeholder::Rate;
};

bool isTaxPlaceholder(Placeholder p)
{
    return p == Placeholder::TaxRate || p == Placeholder::AmountNotax ||
           p == Placeholder::AmountTax;
}

// Cuts the rule into literal runs, each followed by a placeholder to fill in. Replacing the six
// names one after the other gives the same text as this single left-to-right pass: inserted
// values hold no dollar sign, so no step can form or break an occurrence for a later one.
QVector<Piece> cut(const QString &rule, bool taxed)
{
    QVector<Piece> pieces;
    int literalFrom = 0;
    int at = 0;
    while ((at = rule.indexOf(QLatin1Char('$'), at)) >= 0) {
        const Name *match = nullptr;
        for (const Name &name : kNames) {
            if (QStringView(rule).mid(at).startsWith(name.text)) {
                match = &name;
                break;
            }
        }
        if (!match || (!taxed && isTaxPlaceholder(match->placeholder))) {
            // The dollar sign stays in the current literal run because literalFrom does not move.
            // Stepping by one character lets the next one start a name: $$rate gives a literal $
            // and then the rate.
            ++at;
            continue;
        }
        pieces.append({literalFrom, at - literalFrom, true, match->placeholder});
        at += match->text.size();
        literalFrom = at;
    }
    // The tail after the last placeholder is added even when empty, so a rule without placeholders
    // still yields one piece. A$rate% is cut into A with the rate, then % alone.
    pieces.append({literalFrom, int(rule.size()) - literalFrom, false, Placeholder::Rate});
    return pieces;
}

void appendValue(QString &out, const Mondel &m, Placeholder p)
{
    const Model &r = record(m);
    switch (p) {
    case Placeholder::Rate:
        return r.rate.appendTo(out);
    case Placeholder::LowMoney:
        return r.lowMoney.appendTo(out);
    case Placeholder::UpMoney:
        out.append(r.upMoney);
        return;
    default:
        break;
    }
    // Only tax placeholders get this far, and std::get throws if the record is a plain Model.
    // getResult checks the record's type before it calls.
    const Model_Tax &t = std::get<Model_Tax>(m);
    switch (p) {
    case Placeholder::TaxRate:
        out.append(t.tax_rate);
        return;
    case Placeholder::AmountNotax:
        return t.amount_notax.appendTo(out);
    default:
        return t.amount_tax.appendTo(out);
    }
}

QLatin1String nameOf(Placeholder p)
{
    for (const Name &name : kNames) {
        if (name.placeholder == p)
            return name.text;
    }
    return QLatin1String();
}

} // namespace

QString getResult(const QString &rule, const QString &tax_rate, const Mondels &mondels)
{
    const QVector<Piece> pieces = cut(rule, !tax_rate.isEmpty());
    QString result;
    // 48 is a rough allowance for the filled-in values of one record, not a limit.
    result.reserve(mondels.size() * (rule.size() + 48));
    for (const Mondel &m : mondels) {
        for (const Piece &piece : pieces) {
            result.append(QStringView(rule).mid(piece.from, piece.length));
            if (!piece.hasPlaceholder)
                continue;
            // cut went by tax_rate alone, while this looks at the record itself, so a plain Model
            // passed along with a non-empty tax_rate does not reach std::get.
            if (isTaxPlaceholder(piece.placeholder) && !std::holds_alternative<Model_Tax>(m))
                result.append(nameOf(piece.placeholder)); // an untaxed record keeps it as typed
            else
                appendValue(result, m, piece.placeholder);
        }
        result.append(QLatin1Char('\n'));
    }
    return result;
}

namespace {

// The amount field's text in the characters the decimal reader knows, as the field's validator
// reads the locale's characters: the locale's digits, decimal point, signs and exponent mark.
// A digit-group separator (or the space that stands for a blank one) is never guessed at:
// 1.000 means a thousand in one locale and one in another, so such text is refused.
std::optional<QString> toPlainCharacters(const QString &text, const QLocale &locale)
{
    // Each of the locale's characters as a string: one UTF-16 unit with most locales, two
    // where a digit lies outside the Basic Multilingual Plane.
    const QString point(locale.decimalPoint());
    const QString group(locale.groupSeparator());
    const QString exponent(locale.exponential());
    const QString positive(locale.positiveSign());
    const QString negative(locale.negativeSign());
    // Taken as a code point, not as UTF-16 units, because the other nine digits are found by
    // adding 1 to 9 to it.
    const QVector<uint> zero = QString(locale.zeroDigit()).toUcs4();
    QString digits[10];
    for (uint d = 0; d < 10; ++d) {
        const uint code = (zero.isEmpty() ? uint('0') : zero.first()) + d;
        digits[d] = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    }
    // A no-break space is usually typed as an ordinary space, so with such a locale the ordinary
    // space counts as the separator too.
    const bool blankGroup = group == QStringLiteral("\u00A0") || group == QStringLiteral("\u202F");

    QString plain;
    plain.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        // Tests for s at the current position and moves past it on a match; the loop header has no
        // step of its own. An empty s must not match, or the loop would go on without advancing.
        const auto takes = [&](const QString &s) {
            if (s.isEmpty() || QStringView(text).mid(at, s.size()) != s)
                return false;
            at += s.size();
            return true;
        };
        const QChar c = text.at(at);
        // ASCII digits are accepted whatever digits the locale uses.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            plain.append(c);
            ++at;
            continue;
        }
        bool digit = false;
        for (int d = 0; d < 10 && !digit; ++d) {
            if (takes(digits[d])) {
                plain.append(QLatin1Char(char('0' + d)));
                digit = true;
            }
        }
        if (digit)
            continue;
        // Tested before the decimal point. Where the point groups digits and the comma is the
        // decimal mark, 1.000 is refused here and 1,5 becomes 1.5.
        if (takes(group) || (blankGroup && c == QLatin1Char(' ')))
            return std::nullopt;
        // Signs, points and exponent marks are translated wherever they stand; whether they form a
        // number is left to Decimal::read.
        if (takes(point))
            plain.append(QLatin1Char('.'));
        else if (takes(positive) || takes(QStringLiteral("+")))
            plain.append(QLatin1Char('+'));
        else if (takes(negative) || takes(QStringLiteral("-")) || takes(QStringLiteral("\u2212")))
            plain.append(QLatin1Char('-'));
        else if (takes(exponent) || takes(exponent.toLower()) || takes(exponent.toUpper()))
            plain.append(QLatin1Char('e'));
        else
            return std::nullopt;
    }
    return plain;
}

} // namespace

// *amount is written only on Ok and keeps its old value otherwise. A null amount just checks the
// text.
AmountStatus readContractAmount(const QString &text, Decimal *amount, const QLocale &locale)
{
    const std::optional<QString> plain = toPlainCharacters(text, locale);
    if (!plain)
        return AmountStatus::NotANumber;
    Decimal value;
    switch (Decimal::read(*plain, Decimal::Notation::Scientific, &value)) {
    case Decimal::ReadStatus::Incomplete:
        return AmountStatus::NotANumber;
    case Decimal::ReadStatus::OutOfRange:
        return AmountStatus::OutOfRange;
    case Decimal::ReadStatus::Ok:
        break;
    }
    const Decimal limit = *Decimal::fromText(QStringLiteral("100000000000000000"));
    // Compares the absolute value, so negative amounts have the same bound. This comes before the
    // fen test, so a text that fails both is reported as TooLarge.
    if (value.abs() >= limit)
        return AmountStatus::TooLarge;
    // Extra decimals are accepted if they are zeros: 1.500 becomes 1.50, while 1.505 is BelowFen.
    // The rounding therefore changes only the number of decimals, not the value.
    if (value.scale() > 2) {
        if (!value.isWholeFen())
            return AmountStatus::BelowFen;
        value = value.roundedToFen();
    }
    if (amount)
        *amount = value;
    return AmountStatus::Ok;
}
