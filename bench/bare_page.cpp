// A bare Qt window with one Chinese label, linked as the page's program is (the same toolkit,
// font and link options): the yardstick for the page's first frame and its download
// (packaging/web/bench.sh measures both in one browser run).

#include "window_platform.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    window_platform::prepareApplication();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.setCentralWidget(new QLabel(QStringLiteral("合同金额大小写转换"), &window));
    window_platform::showMainWindow(window);
    return app.exec();
}
