// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "calculate.h"

#include "decimal.h"
#include "richtext.h"
#include "schedule.h"

#include <optional>

namespace {

// Fills the step and the box and leaves the pane, the trace and the appended row at their
// defaults, so a refused outcome has no partial result in it.
Outcome refusal(std::string text)
{
    Outcome o;
    o.step = Outcome::Step::Refused;
    o.box = {Box::Kind::Critical, "错误", std::move(text)};
    return o;
}

// The switch lists the statuses without a default, which lets a compiler warn when AmountStatus
// gains a value. calculate asks for a text after ruling out Ok, so the empty string is not shown
// to the user from there.
std::string amountRefusal(AmountStatus status)
{
    switch (status) {
    case AmountStatus::NotANumber:
        return "合同金额不是有效的数字！";
    case AmountStatus::OutOfRange:
        return "合同金额超出可计算的范围！";
    case AmountStatus::TooLarge:
        return "合同金额过大，无法转换为大写金额！";
    case AmountStatus::BelowFen:
        return "合同金额只能精确到分！";
    case AmountStatus::Ok:
        break;
    }
    return std::string();
}

} // namespace

// The first failing check returns at once, so the user sees one box at a time. Nothing is kept
// between calls: after a Yes the whole command runs again with remainderAgreed set, and it repeats
// the checks and the schedule.
Outcome calculate(const Fields &fields, const NumberLocale &locale, bool remainderAgreed)
{
    const std::string &rule = fields.rule;
    const std::string &tax_rate = fields.tax_rate;

    if (rule.find("$tax_rate") != std::string::npos && tax_rate.empty())
        return refusal("规则中有\"$tax\",但是未输入税率！");

    if (fields.contract.empty())
        return refusal("请输入合同金额！");
    Decimal contractMoney;
    const AmountStatus amount = readContractAmount(fields.contract, &contractMoney, locale);
    if (amount != AmountStatus::Ok)
        return refusal(amountRefusal(amount));
    // Parsed here just to validate it; the later calls receive the text itself. An empty rate
    // passes, since the rule was already found not to ask for one.
    if (!tax_rate.empty() && !Decimal::fromText(tax_rate))
        return refusal("税率不是有效的数字！");

    std::vector<Decimal> rates;
    Decimal total;
    for (std::size_t i = 0; i < fields.ratios.size(); ++i) {
        const std::string &text = fields.ratios[i];
        if (text.empty())
            return refusal("付款比例不能为空！");
        // The message counts from 1: a bad text at index 0 is reported as 第1次比例.
        const std::optional<Decimal> rate = Decimal::fromText(text);
        if (!rate)
            return refusal("第" + std::to_string(i + 1) + "次比例不是有效的数字！");
        rates.push_back(*rate);
        total += *rate;
    }

    // The comparison is by value, so 30 + 70.0 is exactly 100 and has no remainder, 30 + 60 leaves
    // one, and 60 + 40.01 is refused.
    const Decimal hundred = Decimal::fromInt(100);
    if (total > hundred)
        return refusal("合同付款比例合计大于100%");
    // With a remainder, the row appended for it.
    const bool remainder = total != hundred;
    // Ratios of 30 and 60 give 3 rows, two typed and one for the remaining 10.
    const int rows = int(fields.ratios.size()) + (remainder ? 1 : 0);
    // The schedule as it would be after a Yes, so that a result too long for the pane is
    // refused before the question, not after it.
    const CountResult result = splitSchedule(contractMoney, rates, tax_rate, rows);
    if (resultLength(rule, tax_rate, result.mondels) > kMaxResultLength)
        return refusal("计算结果超过" + std::to_string(kMaxResultLength / 10000) +
                       "万个字符，请缩短规则或减少付款次数！");
    // Comes after every refusal, so the question is not put for fields that would be refused after
    // a Yes.
    if (remainder && !remainderAgreed) {
        Outcome o;
        o.step = Outcome::Step::Asked;
        o.box = {Box::Kind::Question, "提示",
                 "合同付款比例合计不是100%，最后一期比例和金额会倒算哦？"};
        return o;
    }

    checkMondel(result.mondels);
    Outcome o;
    o.step = Outcome::Step::Done;
    if (result.shengyuRate)
        o.appendedRowText = result.shengyuRate->toString();
    o.pane = getResult(rule, tax_rate, result.mondels);
    // Judged on the filled-in text, not on the rule alone, because what was substituted is shown
    // too.
    o.markup = mightBeRichText(o.pane);
    o.trace = traceText(result.mondels);
    return o;
}

Box lastRowWarning()
{
    return {Box::Kind::Warning, "警告", "已经不能再删除了！"};
}

std::string rowAddedNotice(int row)
{
    return "已增加第" + std::to_string(row) + "次比例";
}

std::string rowRemovedNotice(int row)
{
    return "已删除第" + std::to_string(row) + "次比例";
}

std::string resultNotice(int installments)
{
    return "计算完成，共" + std::to_string(installments) + "期，条款见计算结果";
}
