// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ResultPane.h"

#include "ClauseClipboard.h"

ResultPane::ResultPane(QWidget *parent) : QTextBrowser(parent) {}

QMimeData *ResultPane::createMimeDataFromSelection() const
{
    return clauseMimeData(textCursor(), markup_);
}
