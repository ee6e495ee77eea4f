// The toolkit is linked in statically on Windows, and with it the plugins the program needs:
// the Windows platform and its native style, and the offscreen platform the tests draw on.

#include <QtPlugin>

Q_IMPORT_PLUGIN(QWindowsIntegrationPlugin)
Q_IMPORT_PLUGIN(QWindowsVistaStylePlugin)
Q_IMPORT_PLUGIN(QOffscreenIntegrationPlugin)
