#include "MyApp.h"
#include "startup.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    keepStandardStreamsOpen();
    if (!displayAvailable(argc, argv)) {
        std::fputs(noDisplayMessage(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    MyApp window;
    window.show();
    return app.exec();
}
