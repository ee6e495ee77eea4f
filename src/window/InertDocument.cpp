// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "InertDocument.h"

#include <QImage>

InertDocument::InertDocument(QObject *parent) : QTextDocument(parent) {}

QVariant InertDocument::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(name);
    if (type != QTextDocument::ImageResource)
        return QVariant();
    // The image handler reads the file itself when it is given no image, so give it one.
    QImage placeholder(16, 16, QImage::Format_ARGB32_Premultiplied);
    placeholder.fill(Qt::transparent);
    return placeholder;
}
