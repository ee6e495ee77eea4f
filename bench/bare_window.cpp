// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// A bare Qt window with nothing of payclause in it, linked the same way: the yardstick for the
// program's start-up under Wine (packaging/windows/build.sh times both in one run).

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(640, 200);
    window.show();
    return app.exec();
}
