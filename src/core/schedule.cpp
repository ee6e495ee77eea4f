// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "schedule.h"

#include "ChangeMoney.h"
#include "platform.h"
#include "utf8.h"

#include <cstddef>

namespace {

Decimal hundred()
{
    return Decimal::fromInt(100);
}

std::string words(const Decimal &amount)
{
    return Num2MoneyFormat(amount.toString());
}

} // namespace

namespace {

// The split by a precomputed 100 + tax rate.
TaxSplit splitTaxBy(const Decimal &amount, const Decimal &hundredPlusRate)
{
    const Decimal notax = (amount.dividedBy(hundredPlusRate) * hundred()).roundedToFen();
    return {notax, (amount - notax).roundedToFen()};
}

} // namespace

TaxSplit splitTax(const Decimal &amount, const Decimal &taxRate)
{
    return splitTaxBy(amount, hundred() + taxRate);
}

CountResult count(const Decimal &contractMoney, const std::vector<Decimal> &rates,
                  std::string_view tax_rate, int rowCount)
{
    CountResult result = splitSchedule(contractMoney, rates, tax_rate, rowCount);
    checkMondel(result.mondels);
    return result;
}

CountResult splitSchedule(const Decimal &contractMoney, const std::vector<Decimal> &rates,
                          std::string_view tax_rate, int rowCount)
{
    CountResult result;
    const bool taxed = !tax_rate.empty();
    Decimal hundredPlusRate;
    if (taxed) {
        const std::optional<Decimal> t = Decimal::fromText(tax_rate);
        if (!t)
            return result;
        hundredPlusRate = hundred() + *t;
    }

    auto makeRecord = [&](const Decimal &rate, const Decimal &amount) -> Mondel {
        if (!taxed)
            return Model(rate, amount, words(amount));
        const TaxSplit split = splitTaxBy(amount, hundredPlusRate);
        return Model_Tax(rate, amount, words(amount), std::string(tax_rate), split.amount_notax,
                         split.amount_tax);
    };

    Decimal shengyuMoney = contractMoney;
    Decimal shengyuRate = hundred();
    result.mondels.reserve(rates.size() + 1);
    for (const Decimal &r : rates) {
        const Decimal rateMoney = (contractMoney * r).dividedBy(hundred()).roundedToFen();
        shengyuMoney -= rateMoney;
        shengyuRate -= r;
        result.mondels.push_back(makeRecord(r, rateMoney));
    }

    if (int(rates.size()) < rowCount) {
        result.mondels.push_back(makeRecord(shengyuRate, shengyuMoney));
        result.shengyuRate = shengyuRate;
    } else if (!result.mondels.empty()) {
        Mondel &last = result.mondels.back();
        Model &base = record(last);
        base.lowMoney += shengyuMoney;
        base.upMoney = words(base.lowMoney);
        if (auto *taxedLast = std::get_if<Model_Tax>(&last)) {
            const TaxSplit split = splitTaxBy(base.lowMoney, hundredPlusRate);
            taxedLast->amount_notax = split.amount_notax;
            taxedLast->amount_tax = base.lowMoney - split.amount_notax;
        }
    }
    return result;
}

std::string traceText(const Mondels &mondels)
{
    std::string out;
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
    line(rateSum, moneySum);
    return out;
}

void checkMondel(const Mondels &mondels)
{
    writeToStandardOutput(traceText(mondels));
}

bool writeToStandardOutput(std::string_view bytes)
{
    return platform::writeStandardOutput(bytes.data(), bytes.size());
}

namespace {

enum class Placeholder { Rate, LowMoney, UpMoney, TaxRate, AmountNotax, AmountTax };

struct Name
{
    std::string_view text;
    Placeholder placeholder;
};

// No name is a prefix of another, so at most one matches at any dollar sign.
constexpr Name kNames[] = {
    {"$rate", Placeholder::Rate},
    {"$lowMoney", Placeholder::LowMoney},
    {"$upMoney", Placeholder::UpMoney},
    {"$tax_rate", Placeholder::TaxRate},
    {"$amount_notax", Placeholder::AmountNotax},
    {"$amount_tax", Placeholder::AmountTax},
};

struct Piece
{
    std::size_t from = 0; // literal text of the rule before the placeholder
    std::size_t length = 0;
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
// values hold no dollar sign, so no step can form or break an occurrence for a later one. The
// rule is UTF-8, in which a dollar sign's byte is never part of another character.
std::vector<Piece> cut(std::string_view rule, bool taxed)
{
    std::vector<Piece> pieces;
    std::size_t literalFrom = 0;
    std::size_t at = 0;
    while ((at = rule.find('$', at)) != std::string_view::npos) {
        const Name *match = nullptr;
        for (const Name &name : kNames) {
            if (rule.substr(at, name.text.size()) == name.text) {
                match = &name;
                break;
            }
        }
        if (!match || (!taxed && isTaxPlaceholder(match->placeholder))) {
            ++at;
            continue;
        }
        pieces.push_back({literalFrom, at - literalFrom, true, match->placeholder});
        at += match->text.size();
        literalFrom = at;
    }
    pieces.push_back({literalFrom, rule.size() - literalFrom, false, Placeholder::Rate});
    return pieces;
}

void appendValue(std::string &out, const Mondel &m, Placeholder p)
{
    const Model &r = record(m);
    switch (p) {
    case Placeholder::Rate:
        r.rate.appendTo(out);
        return;
    case Placeholder::LowMoney:
        r.lowMoney.appendTo(out);
        return;
    case Placeholder::UpMoney:
        out += r.upMoney;
        return;
    default:
        break;
    }
    const Model_Tax &t = std::get<Model_Tax>(m);
    switch (p) {
    case Placeholder::TaxRate:
        out += t.tax_rate;
        return;
    case Placeholder::AmountNotax:
        t.amount_notax.appendTo(out);
        return;
    default:
        t.amount_tax.appendTo(out);
        return;
    }
}

std::string_view nameOf(Placeholder p)
{
    for (const Name &name : kNames) {
        if (name.placeholder == p)
            return name.text;
    }
    return {};
}

} // namespace

std::string getResult(std::string_view rule, std::string_view tax_rate, const Mondels &mondels)
{
    const std::vector<Piece> pieces = cut(rule, !tax_rate.empty());
    std::string result;
    result.reserve(mondels.size() * (rule.size() + 48));
    for (const Mondel &m : mondels) {
        for (const Piece &piece : pieces) {
            result += rule.substr(piece.from, piece.length);
            if (!piece.hasPlaceholder)
                continue;
            if (isTaxPlaceholder(piece.placeholder) && !std::holds_alternative<Model_Tax>(m))
                result += nameOf(piece.placeholder); // an untaxed record keeps it as typed
            else
                appendValue(result, m, piece.placeholder);
        }
        result += '\n';
    }
    return result;
}

std::size_t resultLength(std::string_view rule, std::string_view tax_rate, const Mondels &mondels)
{
    // The rule's literal text and its placeholders of each kind, counted once; then per
    // record the length of each value, as many times as its placeholder stands.
    const std::vector<Piece> pieces = cut(rule, !tax_rate.empty());
    std::size_t literal = 0;
    std::size_t uses[6] = {};
    for (const Piece &piece : pieces) {
        literal += codePointCount(rule.substr(piece.from, piece.length));
        if (piece.hasPlaceholder)
            ++uses[int(piece.placeholder)];
    }
    std::size_t length = 0;
    std::string value;
    for (const Mondel &m : mondels) {
        length += literal + 1; // and its line feed
        for (int p = 0; p < 6; ++p) {
            if (!uses[p])
                continue;
            const Placeholder placeholder = Placeholder(p);
            value.clear();
            if (isTaxPlaceholder(placeholder) && !std::holds_alternative<Model_Tax>(m))
                value = nameOf(placeholder);
            else
                appendValue(value, m, placeholder);
            length += uses[p] * codePointCount(value);
        }
    }
    return length;
}

namespace {

bool isAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The amount field's text in the characters the decimal reader knows, as the field's validator
// reads the locale's characters: the locale's digits, decimal point, signs and exponent mark.
// A digit-group separator (or the space that stands for a blank one) is never guessed at:
// 1.000 means a thousand in one locale and one in another, so such text is refused.
std::optional<std::string> toPlainCharacters(std::string_view text, const NumberLocale &locale)
{
    const bool blankGroup =
        locale.groupSeparator == U'\u00A0' || locale.groupSeparator == U'\u202F';
    std::string plain;
    plain.reserve(text.size());
    for (const char32_t c : decodeUtf8(text)) {
        if (isAsciiDigit(c)) {
            plain += char(c);
        } else if (c >= locale.zeroDigit && c < locale.zeroDigit + 10) {
            plain += char('0' + (c - locale.zeroDigit));
        } else if (c == locale.groupSeparator || (blankGroup && c == U' ')) {
            return std::nullopt;
        } else if (c == locale.decimalPoint) {
            plain += '.';
        } else if (c == locale.positiveSign || c == U'+') {
            plain += '+';
        } else if (c == locale.negativeSign || c == U'-' || c == U'\u2212') {
            plain += '-';
        } else if (c == locale.exponential || c == locale.exponentialOtherCase) {
            plain += 'e';
        } else {
            return std::nullopt;
        }
    }
    return plain;
}

} // namespace

AmountStatus readContractAmount(std::string_view text, Decimal *amount, const NumberLocale &locale)
{
    const std::optional<std::string> plain = toPlainCharacters(text, locale);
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
    const Decimal limit = *Decimal::fromText("100000000000000000");
    if (value.abs() >= limit)
        return AmountStatus::TooLarge;
    if (value.scale() > 2) {
        if (!value.isWholeFen())
            return AmountStatus::BelowFen;
        value = value.roundedToFen();
    }
    if (amount)
        *amount = value;
    return AmountStatus::Ok;
}
