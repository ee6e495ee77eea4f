// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "Accessibility.h"
#include "AccessibleText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// --- Notices ----------------------------------------------------------------------------------
// Qt 5 has no way to have a screen reader say something while the focus stays where it is (Qt
// 6.8's QAccessibleAnnouncementEvent came later), and a changed name or description does not
// serve: Qt 5.15's AT-SPI bridge sends the object in place of the new text with the change,
// which Orca 43 cannot speak. What Orca does speak is a notification that appears: a label
// with that role, drawn nowhere (no size), shown anew with each notice.
const char kNoticeName[] = "payclause-notice";

class NoticeInterface : public QAccessibleWidget
{
public:
    explicit NoticeInterface(QLabel *label) : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *interfaceOf(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (QAccessibleInterface *text = textInterfaceOf(className, object))
        return text;
    if (className == QLatin1String("QLabel") && object->objectName() == QLatin1String(kNoticeName))
        return new NoticeInterface(static_cast<QLabel *>(object));
    return nullptr;
}

// --- A field's focus before its caret -----------------------------------------------------------
// Qt 5.15's QWidget::setFocus delivers the focus-in event first (a line edit then reports its
// caret's move and, for a field with text, its selection: QAccessible::TextCaretMoved,
// TextSelectionChanged) and only afterwards reports the focus (QAccessible::Focus); Qt 6's
// keeps the same order. Orca 43 takes a caret event from an object that does not have its
// focus yet as a silent change of focus, and then drops the focus event for the object it
// already holds: an empty field is entered in silence, and a filled one is heard as its
// selection before its name. Here the caret and selection events of an object that has not
// been reported focused wait: when its focus is reported, they are dropped (a screen reader
// reads the caret and the selection of the object it is given the focus of), and otherwise
// they go once the events under way are done. The toolkit's update handler is a plain
// function, so what it holds is reached through one function, made when first used (not at
// the program's start, before the application object).
struct HeldEvent
{
    QPointer<QObject> object;
    QAccessible::Event type;
    int first; // the caret's position, or the selection's start
    int last;  // the selection's end
};
struct FocusOrder
{
    QPointer<QObject> lastFocused;
    QVector<HeldEvent> held;
};
FocusOrder &focusOrder()
{
    static FocusOrder order;
    return order;
}

void inOrder(QAccessibleEvent *event);

// The event to the platform's accessibility bridge, as without a handler.
void forward(QAccessibleEvent *event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&inOrder);
}

void releaseHeld()
{
    const QVector<HeldEvent> events = std::exchange(focusOrder().held, {});
    for (const HeldEvent &e : events) {
        if (!e.object)
            continue;
        if (e.type == QAccessible::TextCaretMoved) {
            QAccessibleTextCursorEvent caret(e.object, e.first);
            forward(&caret);
        } else {
            QAccessibleTextSelectionEvent selection(e.object, e.first, e.last);
            forward(&selection);
        }
    }
}

void inOrder(QAccessibleEvent *event)
{
    QObject *object = event->object();
    auto &[lastFocused, held] = focusOrder();
    if (event->type() == QAccessible::Focus) {
        lastFocused = object;
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [object](const HeldEvent &e) { return e.object == object; }),
                   held.end());
        forward(event);
        return;
    }
    const bool caret = event->type() == QAccessible::TextCaretMoved;
    const bool selection = event->type() == QAccessible::TextSelectionChanged;
    if ((caret || selection) && object && object != lastFocused) {
        // Released on the application's event loop: never after the application is gone.
        if (held.isEmpty())
            QTimer::singleShot(0, QCoreApplication::instance(), &releaseHeld);
        if (caret) {
            const int at = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            held.append({object, event->type(), at, at});
        } else {
            const auto *s = static_cast<QAccessibleTextSelectionEvent *>(event);
            held.append({object, event->type(), s->selectionStart(), s->selectionEnd()});
        }
        return;
    }
    forward(event);
}

// --- A message box's text ----------------------------------------------------------------------
// Orca 43 reads an alert's text from the labels in it that it finds showing when the box
// becomes the active window; with Qt 5.15 the label's own showing can reach it later, and the
// box is then heard as its title and button alone (about one opening in three here). The text
// as the box's description is read with the box itself, whenever it comes.
class BoxText : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                box->setAccessibleDescription(box->text());
        }
        return false;
    }
};

} // namespace

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&interfaceOf);
    QAccessible::installUpdateHandler(&inOrder);
    qApp->installEventFilter(new BoxText(qApp));
}

void announce(QWidget *window, const QString &text)
{
    auto *notice =
        window->findChild<QLabel *>(QLatin1String(kNoticeName), Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new QLabel(window);
        notice->setObjectName(QLatin1String(kNoticeName));
        notice->setFixedSize(0, 0);
    }
    notice->hide();
    notice->setText(text);
    notice->show();
}
