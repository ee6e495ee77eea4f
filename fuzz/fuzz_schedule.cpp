// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// libFuzzer target: arbitrary text into the decimal reading, the converter, and a whole
// schedule with its rendering, checking what must always hold.
//
// Input, as UTF-8 lines: the contract amount, the tax rate, the ratio fields separated by ';',
// and the rest is the rule.

#include "ChangeMoney.h"
#include "core_text.h"
#include "schedule.h"
#include "words_reader.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A text the percentage fields can hold: up to three digits, an optional point, up to two
// decimals (a superset of what their validator leaves).
bool percentageFieldText(const QString &text)
{
    int i = 0;
    int digits = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128 && digits < 4)
        ++i, ++digits;
    if (digits > 3)
        return false;
    if (i < text.size() && text[i] == QLatin1Char('.'))
        ++i;
    int decimals = 0;
    while (i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9')
        ++i, ++decimals;
    return i == text.size() && decimals <= 2;
}

void readingRoundTrips(const QString &text)
{
    for (auto notation : {Decimal::Notation::Plain, Decimal::Notation::Scientific}) {
        Decimal value;
        if (Decimal::read(u8(text), notation, &value) != Decimal::ReadStatus::Ok)
            continue;
        const QString form = q(value.toString());
        const std::optional<Decimal> again =
            Decimal::fromText(u8(form), Decimal::Notation::Scientific);
        if (!again) {
            // A large exponent writes out more digits than a value read from text can have.
            check(form.size() > 34, "text form reads back");
            continue;
        }
        check(*again == value && q(again->toString()) == form, "text form is stable");
        // Past 34 digits the form's trailing zeros give way to the exponent when read back.
        const int formScale = value.scale() > 0 ? value.scale() : 0;
        int digits = 0;
        for (const QChar c : form)
            digits += c.isDigit();
        if (again->scale() != formScale)
            check(digits > 34 && again->scale() < formScale, "text form keeps scale");
    }
}

void wordsReadBack(const Decimal &amount)
{
    const QString text = q(amount.toString());
    bool ok = false;
    const QString words = q(Num2MoneyFormat(u8(text), &ok));
    check(ok, "amount below 10^17 has words");
    check(readUpperCaseWords(words) == text, "words read back to the amount");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // count writes its trace to standard output.
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QStringList lines = input.split(QLatin1Char('\n'));
    const QString amountText = lines.value(0);
    const QString tax = lines.value(1);
    const QStringList rows = lines.value(2).split(QLatin1Char(';'));
    const QString rule = lines.mid(3).join(QLatin1Char('\n'));

    readingRoundTrips(amountText);
    readingRoundTrips(tax);
    bool ok = true;
    const QString anyWords = q(Num2MoneyFormat(u8(amountText), &ok));
    check(ok != anyWords.isEmpty(), "converter reports failure with an empty result");

    Decimal contract;
    if (readContractAmount(u8(amountText), &contract) != AmountStatus::Ok)
        return 0;
    check(contract.scale() <= 2, "contract has at most two decimals");
    wordsReadBack(contract.roundedToFen());

    if (!tax.isEmpty() && (!percentageFieldText(tax) || !Decimal::fromText(u8(tax))))
        return 0;
    std::vector<Decimal> rates;
    Decimal total;
    if (rows.size() > 200)
        return 0;
    for (const QString &row : rows) {
        if (!percentageFieldText(row))
            return 0;
        const std::optional<Decimal> r = Decimal::fromText(u8(row));
        if (!r)
            return 0;
        rates.push_back(*r);
        total += *r;
    }
    const Decimal hundred = Decimal::fromInt(100);
    if (total > hundred)
        return 0;
    const bool remainder = total != hundred;

    const CountResult result =
        count(contract, rates, u8(tax), int(rates.size()) + (remainder ? 1 : 0));
    check(result.mondels.size() == rates.size() + (remainder ? 1 : 0), "one record a row");
    check(bool(result.shengyuRate) == remainder, "remainder reported");
    Decimal sum;
    Decimal rateSum;
    for (const Mondel &m : result.mondels) {
        const Model &r = record(m);
        sum += r.lowMoney;
        rateSum += r.rate;
        check(r.lowMoney.scale() == 2, "amounts have two decimals");
        check(readUpperCaseWords(q(r.upMoney)) == q(r.lowMoney.toString()), "record words");
        if (const auto *t = std::get_if<Model_Tax>(&m))
            check(t->amount_notax + t->amount_tax == r.lowMoney, "tax split adds up");
        check(std::holds_alternative<Model_Tax>(m) == !tax.isEmpty(), "record kind follows mode");
    }
    check(sum == contract, "installments sum to the contract");
    check(rateSum == hundred, "percentages sum to 100");

    const QString text = q(getResult(u8(rule), u8(tax), result.mondels));
    check(std::size_t(text.count(QLatin1Char('\n'))) >= result.mondels.size(),
          "one copy per installment");
    if (!rule.contains(QLatin1Char('$'))) {
        QString expected;
        for (std::size_t k = 0; k < result.mondels.size(); ++k)
            expected += rule + QLatin1Char('\n');
        check(text == expected, "a rule without placeholders is copied");
    }
    return 0;
}
