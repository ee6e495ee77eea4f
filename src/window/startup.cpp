// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "startup.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// Sets the toolkit's scaling attributes and stands in for its message handler during start-up. The
// constructor installs handle(), which queues non-fatal messages under m_lock until release()
// replays them, in order, to the earlier handler. A fatal message goes with the queue to
// cannotOpenWindowMessage(), and the process ends there.
void enableHighDpiScaling()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}

namespace {

// The one StartupMessages in charge: the toolkit's handler is a plain function.
std::atomic<StartupMessages *> g_active{nullptr};

} // namespace

StartupMessages::StartupMessages()
{
    // Set before the handler is installed, since handle() drops a message that finds no active
    // object.
    g_active = this;
    m_previous = qInstallMessageHandler(&StartupMessages::handle);
}

StartupMessages::~StartupMessages()
{
    release();
}

void StartupMessages::release()
{
    // The destructor calls this again after an explicit release; the second call must not
    // reinstall m_previous.
    if (m_released)
        return;
    m_released = true;
    // Comes before the replay: a message logged during it would otherwise enter handle() and wait
    // on the m_lock held here.
    qInstallMessageHandler(m_previous);
    std::lock_guard<std::mutex> hold(m_lock);
    g_active = nullptr;
    for (const Held &held : qAsConst(m_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        m_previous(held.type, context, held.text);
    }
    m_held.clear();
}

void StartupMessages::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    StartupMessages *self = g_active;
    if (!self)
        return;
    std::lock_guard<std::mutex> hold(self->m_lock);
    if (type != QtFatalMsg) {
        self->m_held.append(
            {type, QByteArray(context.category ? context.category : "default"), text});
        return;
    }
    QStringList said;
    for (const Held &held : qAsConst(self->m_held))
        said << held.text;
    said << text;
    // _Exit() runs no exit handlers or static destructors and may leave stdio buffers unwritten,
    // hence the explicit flushes.
    std::fflush(stdout);
    std::fputs(cannotOpenWindowMessage(said).constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// A display failure returns at once, even after a plugin failure; otherwise the first plugin named
// wins. "could not connect to display :95" yields ":95", and with nothing after "display" the line
// says DISPLAY is unset.
QByteArray cannotOpenWindowMessage(const QStringList &toolkitMessages)
{
    static const QRegularExpression display(QStringLiteral("^could not connect to display ?(.*)$"));
    static const QRegularExpression plugin(
        QStringLiteral("^Could not (?:find|load) the Qt platform plugin \"([^\"]*)\""));
    QString pluginName;
    for (const QString &said : toolkitMessages) {
        const QRegularExpressionMatch d = display.match(said);
        if (d.hasMatch()) {
            const QString name = d.captured(1).trimmed();
            if (name.isEmpty())
                return QByteArray(
                    "payclause: 没有可用的图形显示（未设置 DISPLAY），无法打开窗口。\n");
            return QStringLiteral("payclause: 无法连接到图形显示 %1，无法打开窗口。\n")
                .arg(name)
                .toUtf8();
        }
        const QRegularExpressionMatch p = plugin.match(said);
        if (p.hasMatch() && pluginName.isEmpty())
            pluginName = p.captured(1);
    }
    if (!pluginName.isEmpty())
        return QStringLiteral("payclause: 无法加载图形平台插件 %1，无法打开窗口。\n")
            .arg(pluginName)
            .toUtf8();
    return QByteArray("payclause: 图形界面无法启动，无法打开窗口。\n");
}
