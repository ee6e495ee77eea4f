#include "window_platform.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMainWindow>
#include <QScrollBar>
#include <QStringList>

namespace window_platform {

namespace {

// A page's program runs inside the browser's own loop and cannot wait in one of its own: a
// menu that waits for its choice (QMenu::exec()) would spin without ever seeing the click.
// The toolkit's scroll bars offer such a menu (scroll here, top, bottom); in the page they
// offer none. The text fields' menus (copy, paste, select all) open without waiting and stay.
class NoWaitingMenus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return event->type() == QEvent::ContextMenu && qobject_cast<QScrollBar *>(watched);
    }
};

} // namespace

void prepareApplication()
{
    qApp->installEventFilter(new NoWaitingMenus(qApp));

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

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                 const QString &text, QMessageBox::StandardButtons buttons,
                 const Answered &answered)
{
    // The box the desktop's static functions make, opened instead of executed: open() makes it
    // window-modal, and the window is the page's only one.
    auto *box = new QMessageBox(icon, title, text, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered] {
        if (answered)
            answered(box->standardButton(box->clickedButton()));
    });
    box->open();
}

} // namespace window_platform
