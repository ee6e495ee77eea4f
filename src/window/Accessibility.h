// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

// What a screen reader is told of the window beyond what the toolkit tells it by itself, and
// where the toolkit's own account has to be mended (Accessibility.cpp says what each works
// around, in which Qt versions).

class QString;
class QWidget;

// Installs, once per application: the result pane (a read-only QTextBrowser) as a read-only
// text that can be read line by line and in whole, not as a label; the fields' text read
// whole; and a field's focus told before its caret, so that entering an empty field names it.
void installAccessibility();

// Has a screen reader say text while the focus stays where it is: a notification of the
// window's, which shows nothing on the screen.
void announce(QWidget *window, const QString &text);
