// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include "decimal.h"
#include "model.h"
#include "model_tax.h"

#include "numberlocale.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// An installment record: a Model for an untaxed schedule, a Model_Tax for a taxed one.
using Mondel = std::variant<Model, Model_Tax>;
using Mondels = std::vector<Mondel>;

inline const Model &record(const Mondel &m)
{
    return std::visit([](const Model &r) -> const Model & { return r; }, m);
}

inline Model &record(Mondel &m)
{
    return std::visit([](Model &r) -> Model & { return r; }, m);
}

struct CountResult
{
    Mondels mondels;
    // The remaining percentage, when a remainder installment was made for an appended row.
    std::optional<Decimal> shengyuRate;
};

// Splits contractMoney into installments, one per entry of rates (each rounded half-up to the
// fen), so that they sum exactly to contractMoney. With fewer rates than rowCount rows the last
// (just appended, empty) row becomes a remainder installment that takes what is left; otherwise
// the rates total 100 and the rounding residue goes to the last installment.
//
// An empty tax_rate means an untaxed schedule of Model records. Any other text is the tax rate
// in percent, and every record is a Model_Tax with its tax-exclusive amount and tax; a tax rate
// that does not read as a number gives no records at all (the caller refuses such input first).
// Writes the trace of checkMondel.
CountResult count(const Decimal &contractMoney, const std::vector<Decimal> &rates,
                  std::string_view tax_rate, int rowCount);
// The same split, without the trace.
CountResult splitSchedule(const Decimal &contractMoney, const std::vector<Decimal> &rates,
                          std::string_view tax_rate, int rowCount);

// The tax-exclusive part of a tax-inclusive amount at taxRate percent, and the tax, both
// rounded half-up to the fen.
struct TaxSplit
{
    Decimal amount_notax;
    Decimal amount_tax;
};
TaxSplit splitTax(const Decimal &amount, const Decimal &taxRate);

// One line "rate lowMoney" per record, then the line "sum-of-rates sum-of-amounts".
std::string traceText(const Mondels &mondels);
// Writes traceText to standard output. A closed standard output, or a pipe whose reader is
// gone, makes it write nothing; it never raises SIGPIPE.
void checkMondel(const Mondels &mondels);
// The raw write behind checkMondel; false when the bytes could not all be written.
bool writeToStandardOutput(std::string_view bytes);

// Fills the rule (UTF-8) in once per record and joins the copies, each followed by a newline.
// $rate, $lowMoney and $upMoney are always replaced; $tax_rate, $amount_notax and $amount_tax
// only when tax_rate is non-empty (a taxed schedule), and are left as typed otherwise.
std::string getResult(std::string_view rule, std::string_view tax_rate, const Mondels &mondels);
// How many code points getResult gives for the same arguments, counted without building it.
std::size_t resultLength(std::string_view rule, std::string_view tax_rate, const Mondels &mondels);

// How the contract amount field's text reads as an amount the schedule can split.
enum class AmountStatus {
    Ok,
    NotANumber, // not a complete number
    OutOfRange, // a complete number whose value no decimal128 holds exactly
    TooLarge,   // 10^17 yuan or more in absolute value: no upper-case words exist for it
    BelowFen,   // non-zero digits below the fen
};
// The text (UTF-8) is read in the characters of the given locale (the one the field's validator
// follows): its digits, decimal point, signs and exponent mark. A digit-group separator is not
// a number's part here (NotANumber), since the same text means other amounts elsewhere.
// On Ok, *amount is the value; one written with more than two decimals but whole in fen
// (1.00e-2) is given exactly two (0.01).
AmountStatus readContractAmount(std::string_view text, Decimal *amount,
                                const NumberLocale &locale = NumberLocale::c());
