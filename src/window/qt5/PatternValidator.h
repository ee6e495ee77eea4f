// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The percentage fields' validator with Qt 5: a QRegExpValidator on a QRegExp.

#include <QRegExp>
#include <QRegExpValidator>

using PatternValidator = QRegExpValidator;

inline PatternValidator *newPatternValidator(const QString &pattern, QObject *parent)
{
    return new QRegExpValidator(QRegExp(pattern), parent);
}

inline QString patternOf(const PatternValidator *validator)
{
    return validator->regExp().pattern();
}
