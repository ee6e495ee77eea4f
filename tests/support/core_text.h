// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The core's texts are UTF-8; the tests keep their tables as QString and compare as QString,
// so that a failure prints the text as it reads.

#include <QString>

#include <string>
#include <string_view>

inline std::string u8(const QString &text)
{
    return text.toStdString();
}

inline QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}
