// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The offscreen platform warns each time a window is shown that it cannot propagate size
// hints. Qt Test logs warnings to standard output, where the trace under test goes too, so
// the GUI tests drop that one message and pass every other on.

#include <QtGlobal>

inline QtMessageHandler &previousMessageHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void dropOffscreenNoise(QtMsgType type, const QMessageLogContext &context,
                               const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (previousMessageHandler())
        previousMessageHandler()(type, context, message);
}

inline void quietOffscreenPlatform()
{
    previousMessageHandler() = qInstallMessageHandler(dropOffscreenNoise);
}
