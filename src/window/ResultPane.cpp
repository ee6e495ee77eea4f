#include "ResultPane.h"

#include "ClauseClipboard.h"

ResultPane::ResultPane(QWidget *parent) : QTextBrowser(parent) {}

QMimeData *ResultPane::createMimeDataFromSelection() const
{
    return clauseMimeData(textCursor(), markup_);
}
