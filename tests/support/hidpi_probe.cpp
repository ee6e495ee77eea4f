// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// Shows the window as the program does (high-DPI scaling enabled before the application object)
// and reports its device-pixel ratio and the rule editor's height in device pixels, for
// test_hidpi: "ratio R editor H device pixels".

#include "MyApp.h"
#include "startup.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>

#include <cstdio>

int main(int argc, char **argv)
{
    enableHighDpiScaling();
    QApplication app(argc, argv);
    MyApp window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    const qreal ratio = window.devicePixelRatioF();
    const auto *editor = window.findChild<QTextEdit *>(QStringLiteral("lineEdit_rule"));
    std::printf("ratio %g editor %g device pixels\n", ratio, editor->height() * ratio);
    return 0;
}
