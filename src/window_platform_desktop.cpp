/*
 * Shows the window and its message boxes with the toolkit's plain desktop calls. Each box runs its
 * own event loop, so showMessage() has the answer in hand before it calls back.
 */
#include "window_platform.h"

#include <QMainWindow>

namespace window_platform {

void prepareApplication() {}

void showMainWindow(QMainWindow &window)
{
    window.show();
}

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                 const QString &text, QMessageBox::StandardButtons buttons,
                 const Answered &answered)
{
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    switch (icon) {
    case QMessageBox::Critical:
        answer = QMessageBox::critical(parent, title, text, buttons);
        break;
    case QMessageBox::Warning:
        answer = QMessageBox::warning(parent, title, text, buttons);
        break;
    case QMessageBox::Question:
        answer = QMessageBox::question(parent, title, text, buttons);
        break;
    // A box asked for without an icon still gets the information one.
    case QMessageBox::Information:
    case QMessageBox::NoIcon:
        answer = QMessageBox::information(parent, title, text, buttons);
        break;
    }
    // Empty when the caller passes no callback; calling an empty std::function would throw.
    if (answered)
        answered(answer);
}

} // namespace window_platform
