// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ResultPane.h"

#include "ClauseClipboard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

ResultPane::ResultPane(QWidget *parent) : QTextBrowser(parent) {}

bool ResultPane::hasClauseToCopy() const
{
    return !clauseCopy(textCursor(), markup_).text.isEmpty();
}

QMimeData *ResultPane::createMimeDataFromSelection() const
{
    return clauseMimeData(textCursor(), markup_);
}

void ResultPane::keyPressEvent(QKeyEvent *event)
{
    // A copy of nothing that shows leaves the clipboard as it was.
    if (event == QKeySequence::Copy && !hasClauseToCopy()) {
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

// The toolkit's menu, without what the pane does not do: it follows no link, so it offers no
// link's address to copy; its copy is offered only when there is something to copy.
void ResultPane::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu asks for the place in the document's coordinates.
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QMenu *menu = createStandardContextMenu(event->pos() + offset);
    const QList<QAction *> actions = menu->actions();
    for (QAction *action : actions) {
        if (action->objectName() == QLatin1String("link-copy"))
            menu->removeAction(action);
        else if (action->objectName() == QLatin1String("edit-copy") && !hasClauseToCopy())
            action->setEnabled(false);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
