// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include "decimal.h"

#include <string>

// One payment installment: its percentage of the contract, the amount in figures (two decimals)
// and the amount in words.
class Model
{
public:
    Model() = default;
    Model(const Decimal &rate, const Decimal &lowMoney, const std::string &upMoney)
        : rate(rate), lowMoney(lowMoney), upMoney(upMoney)
    {
    }

    Decimal rate;
    Decimal lowMoney;
    std::string upMoney;
};
