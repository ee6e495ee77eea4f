// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The percentage fields' validator with Qt 6, which has no QRegExp in its widgets: a
// QRegularExpressionValidator on the same pattern. It, too, accepts a text only when the whole
// of it matches, and keeps a text that could still grow into a match.

#include <QRegularExpression>
#include <QRegularExpressionValidator>

using PatternValidator = QRegularExpressionValidator;

inline PatternValidator *newPatternValidator(const QString &pattern, QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

inline QString patternOf(const PatternValidator *validator)
{
    return validator->regularExpression().pattern();
}
