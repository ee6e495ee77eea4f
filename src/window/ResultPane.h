// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QTextBrowser>

// The result pane: a QTextBrowser whose copy (Ctrl+C, the context menu, a drag, X11's
// selection) puts the clause on the clipboard as ClauseClipboard.h describes, instead of the
// toolkit's HTML with the pane's own font and margins. No Q_OBJECT of its own: to the toolkit,
// and so to the screen reader's interfaces (AccessibleText.h), it is a QTextBrowser.
class ResultPane : public QTextBrowser
{
public:
    explicit ResultPane(QWidget *parent = nullptr);

    // Whether the text shown is the rule's markup (set with each result).
    void setMarkup(bool markup) { markup_ = markup; }

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool hasClauseToCopy() const;

    bool markup_ = false;
};
