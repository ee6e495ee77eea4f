// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// Where the window meets the core: the core's texts are UTF-8 and its numbers follow a
// NumberLocale; the toolkit's are QString and QLocale.

#include "numberlocale.h"

#include <QString>

#include <string>
#include <string_view>

class QLocale;

inline std::string toCore(const QString &text)
{
    return text.toStdString();
}

inline QString fromCore(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// The characters in which the locale writes numbers.
NumberLocale numberLocale(const QLocale &locale);
