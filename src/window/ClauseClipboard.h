// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QMimeData;
class QTextCursor;

// What goes to the clipboard when part or all of the result pane is copied, so that the clause
// lands in a contract as the contract's own text:
// - plain text, the selected lines as the pane shows them, one line per line, without the
//   result's closing newline when the selection reaches the end;
// - with a markup rule only, HTML as well, carrying the user's own markup as the pane shows it
//   and nothing of the pane's: no font, size, colour, margin or paragraph style of its own, no
//   image, no link target. Each line is a paragraph of the destination's default style (a
//   <div>, which word processors take as their own default paragraph, where a <p> becomes a
//   "body text" style); the last one stands bare, so that it joins the paragraph it is pasted
//   into, as plain text does, and no empty paragraph follows.
struct ClauseCopy
{
    QString text;
    QString html; // empty for a rule that is not markup
};

ClauseCopy clauseCopy(const QTextCursor &selection, bool markup);
QMimeData *clauseMimeData(const QTextCursor &selection, bool markup);
