// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

// Writes an amount of yuan in the financial upper-case words of contracts and bills:
// "1996.00" -> 壹仟玖佰玖拾陆元整, "100.05" -> 壹佰元零伍分, "-0.01" -> 负零元零壹分.
//
// The text is an optional minus sign, integer digits and optionally a point with decimals
// (digits below the fen are not looked at); text without a point is a whole number of yuan.
// Amounts of 10^17 yuan or more have no unit word, and text that is not such a number has no
// words: for both the result is empty and *ok (when given) is false.
// The words are UTF-8.
std::string Num2MoneyFormat(std::string_view text, bool *ok = nullptr);
