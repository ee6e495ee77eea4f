#include "window_platform.h"

#include "PageLayout.h"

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

#include <emscripten.h>

// The keyboard a phone shows for the page's hidden text input (the toolkit's: the element in
// the page's body that carries its "data-qinputcontext"), which takes the browser's keyboard
// focus whenever a field has the window's: 1 for a decimal keyboard, 0 for a text one. A phone
// reads the mode as the input takes the focus, and the toolkit has given it the focus by the
// time the window's focus has moved, so the input takes it once more.
// (JavaScript, which the formatter would break.)
// clang-format off
EM_JS(void, payclause_set_keyboard, (int decimal), {
    const mode = decimal ? 'decimal' : 'text';
    for (const input of document.body.querySelectorAll(':scope > input')) {
        if (!('data-qinputcontext' in input) || input.inputMode === mode)
            continue;
        input.inputMode = mode;
        if (document.activeElement === input) {
            input.blur();
            input.focus();
        }
    }
});
// clang-format on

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

// A field that takes a number (an amount, a rate, a percentage: each has a validator) asks for
// the phone's decimal keyboard; any other widget for the text keyboard.
void setKeyboardFor(QWidget *focused)
{
    const auto *field = qobject_cast<QLineEdit *>(focused);
    payclause_set_keyboard(field && field->validator() ? 1 : 0);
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
