// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include "numberlocale.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The calculate command (计算) on the fields' texts, without widgets: the checks in their
// order, the remainder question, the schedule, the filled-in rule and the trace. The window
// and the page show what it says. All texts are UTF-8.

// The texts of the window's fields.
struct Fields
{
    std::string rule;                // the rule editor's plain text
    std::string contract;            // 合同金额
    std::string tax_rate;            // 税率; empty for an untaxed clause
    std::vector<std::string> ratios; // 第N次比例, first row first
};

// A message box: its kind, title and text. A warning and a critical box have one button (OK);
// the question has Yes and No.
struct Box
{
    enum class Kind { Warning, Critical, Question };
    Kind kind = Kind::Critical;
    std::string title;
    std::string text;
};

struct Outcome
{
    enum class Step {
        Refused, // a check failed: show the critical box, change nothing
        Asked,   // the percentages total less than 100: ask the question; on Yes run the
                 // command again with the remainder agreed, on any other answer change nothing
        Done,    // show the result
    };
    Step step = Step::Refused;
    Box box; // Refused, Asked

    // Done:
    // Where a row was appended for the remainder installment, the percentage its field shows.
    std::optional<std::string> appendedRowText;
    std::string pane;    // the result pane's text
    bool markup = false; // whether the pane shows it as markup
    std::string trace;   // what the command wrote to standard output
};

// The most code points a result may hold: a longer one is refused before anything changes
// (a contract's clause is a few hundred per installment; a pane of millions is a rule pasted
// by mistake, and would hold the window, or exhaust the page's memory, for nothing).
constexpr std::size_t kMaxResultLength = 1000000;

// The command. remainderAgreed: the user answered Yes to the remainder question for these
// same fields. Writes the trace to standard output when it computes.
Outcome calculate(const Fields &fields, const NumberLocale &locale, bool remainderAgreed = false);

// The warning of 减少付款次数 when only one row is left.
Box lastRowWarning();

// What a screen reader is told, the focus staying where it is: row N added or removed, and
// the result written for N installments.
std::string rowAddedNotice(int row);
std::string rowRemovedNotice(int row);
std::string resultNotice(int installments);
