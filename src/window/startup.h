// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <mutex>

// Start-up steps that main() takes around making the application object.

// Lets the toolkit scale the window to the screen's density, so that sizes in the window are
// logical pixels: on a 192-dpi screen everything is drawn twice as large and sharp, on a 96-dpi
// screen nothing changes. Must come before the application object is made.
void enableHighDpiScaling();

// Holds the toolkit's messages while the application object is made. The toolkit alone decides
// which display and platform plugin it opens (from -display, -platform, QT_QPA_PLATFORM,
// DISPLAY, WAYLAND_DISPLAY, ...). When it can open none, it ends the process with a fatal
// message; this object turns that into one line on standard error, naming what could not be
// opened, and exit status 1. Once the application object stands, release() passes the held
// messages on as they would have gone.
class StartupMessages
{
public:
    StartupMessages();
    ~StartupMessages();
    StartupMessages(const StartupMessages &) = delete;
    StartupMessages &operator=(const StartupMessages &) = delete;

    void release();

private:
    struct Held
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QtMessageHandler m_previous = nullptr;
    std::mutex m_lock; // the toolkit may report from its own threads while it starts
    QVector<Held> m_held;
    bool m_released = false;
};

// The line for standard error when no window can be opened, from the toolkit's messages up to
// its fatal one: which display could not be reached, or which platform plugin not loaded.
QByteArray cannotOpenWindowMessage(const QStringList &toolkitMessages);
