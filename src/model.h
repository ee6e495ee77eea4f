#pragma once

#include "decimal.h"

#include <QString>

// One payment installment: its percentage of the contract, the amount in figures (two decimals)
// and the amount in words.
class Model
{
public:
    Model() = default;
    Model(const Decimal &rate, const Decimal &lowMoney, const QString &upMoney)
        : rate(rate), lowMoney(lowMoney), upMoney(upMoney)
    {
    }

    Decimal rate;
    Decimal lowMoney;
    QString upMoney;
};
