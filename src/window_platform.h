#pragma once

// How the program's one window is put before the user, one source file per kind of screen:
// window_platform_desktop.cpp (a desktop with a window manager: Linux, Windows) and
// window_platform_web.cpp (a browser page, with Qt for WebAssembly). The build picks one;
// nothing else in the program knows which it is.

class QMainWindow;

namespace window_platform {

// What the application needs once its application object stands and before its window is
// made. A desktop: nothing, its own fonts serve. A page: the Chinese font the bundle carries,
// made the application's font, since a browser lends a WebAssembly program none of its fonts.
void prepareApplication();

// Shows the window. A desktop: a top-level window that its layout sizes. A page: the window
// fills the page and follows its size, without a title bar (and so without the window's
// icon), and takes the keyboard focus at once.
void showMainWindow(QMainWindow &window);

} // namespace window_platform
