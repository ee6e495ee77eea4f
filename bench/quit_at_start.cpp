// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Preloaded into a Qt program (LD_PRELOAD) by bench_start: once the application object is
// made, a zero timer that ends the event loop at its first turn, so that the process's whole
// life is its start-up (and its exit).

#include <QCoreApplication>
#include <QTimer>

namespace {

void quitAtFirstTurn()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

const bool installed = (qAddPreRoutine(quitAtFirstTurn), true);

} // namespace
