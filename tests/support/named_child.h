// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// A widget of the window under test, found by its object name (the names mirror the members).

#include <QObject>
#include <QString>

template <typename T> T *namedChild(const QObject *window, const char *name)
{
    T *w = window->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}
