// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// What the benchmarks that drive the shown window share.

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

// Runs the event loop until nothing is left to do: layout, resizing and painting included.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Shows the window and waits until it is on the screen and settled; false if it never is.
inline bool shownAndSettled(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    settle();
    return true;
}
