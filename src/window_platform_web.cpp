#include "window_platform.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMainWindow>
#include <QStringList>

namespace window_platform {

void prepareApplication()
{
    // The font is compiled into the program (the webfont resource of the build).
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/payclause-cjk.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return; // the toolkit's own fonts then stand in: Latin text only
    QFont font = QApplication::font();
    font.setFamilies(families);
    QApplication::setFont(font);
}

void showMainWindow(QMainWindow &window)
{
    // The page is the program's screen: a full-screen window fills it without a title bar and
    // is resized with it. With no title bar the window's icon shows nowhere (the page's own
    // icon is the tab's), but the toolkit would still load, scale and encode it for one:
    // some 30 ms of the first frame in Chromium.
    window.setWindowIcon(QIcon());
    window.showFullScreen();
    window.activateWindow();
}

} // namespace window_platform
