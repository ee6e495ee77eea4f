// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QIconEngine>

// An icon engine that says its sizes through drawnSizes(): Qt 6's availableSizes() is not const.
class SizedIconEngine : public QIconEngine
{
public:
    QList<QSize> availableSizes(QIcon::Mode = QIcon::Normal, QIcon::State = QIcon::Off) override
    {
        return drawnSizes();
    }

protected:
    // Copied only by a subclass's clone(): a copy through this class would slice.
    SizedIconEngine() = default;
    SizedIconEngine(const SizedIconEngine &) = default;
    SizedIconEngine &operator=(const SizedIconEngine &) = delete;

    virtual QList<QSize> drawnSizes() const = 0;
};
