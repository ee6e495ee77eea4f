#pragma once

// How the program's one window is put before the user, one source file per kind of screen:
// window_platform_desktop.cpp (a desktop with a window manager: Linux, Windows) and
// window_platform_web.cpp (a browser page, with Qt for WebAssembly). The build picks one;
// nothing else in the program knows which it is.

#include <QMessageBox>

#include <functional>

class QMainWindow;
class QWidget;

namespace window_platform {

// What the application needs once its application object stands and before its window is
// made. A desktop: nothing, its own fonts serve. A page: the Chinese font the bundle carries,
// made the application's font, since a browser lends a WebAssembly program none of its fonts.
void prepareApplication();

// Shows the window. A desktop: a top-level window that its layout sizes. A page: the window
// fills the page and follows its size, without a title bar (and so without the window's
// icon), and takes the keyboard focus at once; its widgets stand as the page's width and
// height suit (PageLayout.h), a finger's swipe scrolls its result pane, and a phone's
// keyboard is the decimal one in the fields that take numbers.
void showMainWindow(QMainWindow &window);

// What a message box's answer is handed to: the button pressed (Escape and closing the box
// give its escape button: No for a question, OK for a notice).
using Answered = std::function<void(QMessageBox::StandardButton)>;

// Shows a message box over the window, which takes no input until it is answered, and hands
// the answer to `answered`. A desktop: the toolkit's own modal box, waited for where it is
// shown, so `answered` runs before this returns. A page: the same box, opened window-modal;
// this returns at once and `answered` runs once the user answers, since a page's program
// cannot wait inside a command (the browser's own loop delivers the answer).
void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                 const QString &text, QMessageBox::StandardButtons buttons,
                 const Answered &answered = {});

} // namespace window_platform
