// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include "model.h"

// An installment of a taxed contract: also the tax rate as the user typed it, the
// tax-exclusive amount and the tax.
class Model_Tax : public Model
{
public:
    Model_Tax() = default;
    Model_Tax(const Decimal &rate, const Decimal &lowMoney, const std::string &upMoney,
              const std::string &tax_rate, const Decimal &amount_notax, const Decimal &amount_tax)
        : Model(rate, lowMoney, upMoney), tax_rate(tax_rate), amount_notax(amount_notax),
          amount_tax(amount_tax)
    {
    }

    std::string tax_rate;
    Decimal amount_notax;
    Decimal amount_tax;
};
