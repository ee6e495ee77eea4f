#include "window_platform.h"

#include "PageLayout.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollBar>
#include <QScroller>
#include <QStringList>
#include <QTextBrowser>

#include <emscripten/val.h>

#include <string>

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

// The page's hidden text input (the toolkit's: the element in the page's body that carries its
// "data-qinputcontext") takes the browser's keyboard focus whenever a field has the window's,
// and a phone's keyboard types into it. A field that takes a number (an amount, a rate, a
// percentage: each has a validator) asks for the decimal keyboard, any other widget for the
// text keyboard; and the input is named after the field, for a screen reader that reads out
// the element with the focus. A phone reads the mode as the input takes the focus, and the
// toolkit has given it the focus by the time the window's focus has moved, so the input takes
// it once more when its mode changes.
void setKeyboardFor(QWidget *focused)
{
    const auto *field = qobject_cast<QLineEdit *>(focused);
    const std::string mode = field && field->validator() ? "decimal" : "text";
    QString name;
    if (QAccessibleInterface *widget =
            focused ? QAccessible::queryAccessibleInterface(focused) : nullptr)
        name = widget->text(QAccessible::Name).simplified();
    const emscripten::val document = emscripten::val::global("document");
    const emscripten::val inputs =
        document["body"].call<emscripten::val>("querySelectorAll", std::string(":scope > input"));
    const int count = inputs["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        emscripten::val input = inputs.call<emscripten::val>("item", i);
        if (!input.call<bool>("hasOwnProperty", std::string("data-qinputcontext")))
            continue;
        input.call<void>("setAttribute", std::string("aria-label"), name.toStdString());
        if (input["inputMode"].as<std::string>() == mode)
            continue;
        input.set("inputMode", mode);
        if (document["activeElement"].strictlyEquals(input)) {
            input.call<void>("blur");
            input.call<void>("focus");
        }
    }
}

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
    // The grid arranged for the page's width (one column on a phone) and height.
    new PageLayout(window);
    // A finger's swipe over the result pane scrolls it, as on a phone's own programs, where a
    // mouse's drag selects text. A tap, and a mouse, do as before.
    if (auto *pane = window.findChild<QTextBrowser *>(QStringLiteral("textBrowser")))
        QScroller::grabGesture(pane->viewport(), QScroller::TouchGesture);
    QObject::connect(qApp, &QApplication::focusChanged, qApp,
                     [](QWidget *, QWidget *now) { setKeyboardFor(now); });
    window.showFullScreen();
    window.activateWindow();
}

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 QMessageBox::StandardButtons buttons, const Answered &answered)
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
