// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// The window's texts as a screen reader reads them, where the toolkit's own interfaces fall
// short (AccessibleText.cpp says how, in which Qt versions): the result pane (a read-only
// QTextBrowser) as read-only text read by the lines it shows, and the number fields (QLineEdit)
// with their text read whole. Installed by Accessibility.cpp's factory.

class QAccessibleInterface;
class QObject;
class QString;

// The interface for an object of that class, or null to leave it to the toolkit.
QAccessibleInterface *textInterfaceOf(const QString &className, QObject *object);
