// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "MyApp.h"
#include "platform.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::keepStandardStreamsOpen();
    enableHighDpiScaling();
    StartupMessages startup; // one line and exit status 1 if no window can be opened
    QApplication app(argc, argv);
    startup.release();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.payclause.payclause"));
    MyApp window;
    window.show();
    return app.exec();
}
