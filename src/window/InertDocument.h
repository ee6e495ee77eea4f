// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QTextDocument>

// A text document that loads nothing: no image, style sheet or other resource that its markup
// names is read from disk or anywhere else. The rule is text the user often pastes from
// elsewhere, and both the rule editor and the result pane show markup; an image the markup
// names shows as a small placeholder instead.
class InertDocument : public QTextDocument
{
public:
    explicit InertDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
