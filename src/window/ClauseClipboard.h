// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QMimeData;
class QTextCursor;

// What goes to the clipboard when part or all of the result pane is copied, so that the clause
// lands in a contract as the contract's own text:
// - plain text, the selected lines as the pane shows them, one line per line, without the
//   result's closing newline when the selection reaches the end; a table's cells separated by
//   a tab and its rows ending with a line break; no character that only marks the document's
//   structure (frames, objects, line and paragraph separators);
// - with a markup rule only, HTML as well, carrying the user's own markup as the pane shows it
//   and nothing of the pane's: no font, size, colour, margin or paragraph style of its own, no
//   image, no link target. A colour only as the pane paints it (#rrggbb), a font by its name
//   alone (the toolkit's fixed font of code, tt, kbd, samp and pre as the generic monospace), a
//   size only up to what word processors take; a table as a table, a whole heading as a
//   heading (part of one as its characters), preformatted lines as <pre>. Each other line is
//   a paragraph of the destination's default style (a <div>, which word processors take as
//   their own default paragraph, where a <p> becomes a "body text" style); the last one stands
//   bare, so that it joins the paragraph it is pasted into, as plain text does, and no empty
//   paragraph or space ends the clause. The fragment's markers stand around the clause.
// Nothing selected, or nothing in the selection that shows: an empty copy, which the pane
// does not put on the clipboard.
struct ClauseCopy
{
    QString text;
    QString html; // empty for a rule that is not markup
};

ClauseCopy clauseCopy(const QTextCursor &selection, bool markup);
QMimeData *clauseMimeData(const QTextCursor &selection, bool markup);
