#include "MyApp.h"
#include "platform.h"
#include "startup.h"
#include "window_platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::keepStandardStreamsOpen();
    enableHighDpiScaling();
    StartupMessages startup; // one line and exit status 1 if no window can be opened
    QApplication app(argc, argv);
    startup.release();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.payclause.payclause"));
    window_platform::prepareApplication();
    MyApp window;
    window_platform::showMainWindow(window);
    return app.exec();
}
