#include "window_platform.h"

#include <QMainWindow>

namespace window_platform {

void prepareApplication() {}

void showMainWindow(QMainWindow &window)
{
    window.show();
}

} // namespace window_platform
