// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ClauseClipboard.h"

#include <QFontDatabase>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

namespace {

const QChar kParagraph(0x2029);
const QChar kLineBreak(0x2028);
const QChar kObject(0xfffc); // an image's place: nothing of it is copied
const QChar kFrameStart(0xfdd0);
const QChar kFrameEnd(0xfdd1);
// The largest font size word processors take, in points.
constexpr double kLargestPointSize = 999;

bool reachesTheEnd(const QTextCursor &selection)
{
    return selection.selectionEnd() >= selection.document()->characterCount() - 1;
}

// A plain rule's selection as lines: paragraph and line breaks as newlines, without the
// result's closing newline when the selection reaches the document's end.
QString plainOf(const QTextCursor &selection)
{
    QString text = selection.selectedText();
    if (reachesTheEnd(selection) && (text.endsWith(kParagraph) || text.endsWith(kLineBreak)))
        text.chop(1);
    text.replace(kParagraph, QLatin1Char('\n')).replace(kLineBreak, QLatin1Char('\n'));
    return text;
}

// --- A markup rule's selection, line by line -------------------------------------------------

// A run of the selection within one fragment: its characters and their format.
struct Piece
{
    QString text;
    QTextCharFormat format;
};

// One block of the selection: a line of the pane, or a table cell's paragraph.
struct Line
{
    QTextBlock block;
    QVector<Piece> pieces;
    bool whole = false; // the selection holds the whole block
    QTextTable *table = nullptr;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

QTextTable *tableOf(const QTextBlock &block)
{
    return block.isValid() ? QTextCursor(block).currentTable() : nullptr;
}

// The empty paragraph the toolkit keeps before and after a table, which the pane shows as
// no line of its own.
bool besideATable(const QTextBlock &block)
{
    if (block.length() != 1 || tableOf(block))
        return false;
    return tableOf(block.previous()) || tableOf(block.next());
}

QString withoutMarks(QString text)
{
    text.remove(kObject).remove(kFrameStart).remove(kFrameEnd).remove(kParagraph);
    return text;
}

// Drops the spaces of a line's runs that stand before a line break, and at its end when the
// selection reaches the block's end.
void trimSpaceBeforeBreaks(Line &line, bool toTheEnd)
{
    bool beforeBreak = toTheEnd;
    for (int p = line.pieces.size() - 1; p >= 0; --p) {
        QString &text = line.pieces[p].text;
        for (int k = text.size() - 1; k >= 0; --k) {
            if (text[k] == kLineBreak)
                beforeBreak = true;
            else if (text[k] == QLatin1Char(' ') && beforeBreak)
                text.remove(k, 1);
            else
                beforeBreak = false;
        }
    }
}

Line wholeLine(const QTextBlock &block, QTextTable *table)
{
    Line line;
    line.block = block;
    line.whole = true;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        line.pieces.append({withoutMarks(it.fragment().text()), it.fragment().charFormat()});
    trimSpaceBeforeBreaks(line, true);
    line.table = table;
    const QTextTableCell cell = table->cellAt(block.position());
    line.row = cell.row();
    line.column = cell.column();
    line.rowSpan = cell.rowSpan();
    line.columnSpan = cell.columnSpan();
    return line;
}

// A selection from one cell of a table to another holds the rectangle of cells between them,
// as the pane shows it: each of those cells whole.
QVector<Line> cellLinesOf(const QTextCursor &selection)
{
    QVector<Line> lines;
    QTextTable *table = selection.currentTable();
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    selection.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    if (!table)
        return lines;
    for (int row = firstRow; row < firstRow + rows; ++row) {
        for (int column = firstColumn; column < firstColumn + columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // A cell that spans several is listed once, at its first row and column.
            if (!cell.isValid() || cell.row() != row || cell.column() != column)
                continue;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (it.currentBlock().isValid())
                    lines.append(wholeLine(it.currentBlock(), table));
            }
        }
    }
    return lines;
}

QVector<Line> linesOf(const QTextCursor &selection)
{
    if (selection.hasComplexSelection())
        return cellLinesOf(selection);
    const QTextDocument *document = selection.document();
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    QVector<Line> lines;
    const QTextBlock last = document->findBlock(to);
    const QTextBlock first = document->findBlock(from);
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // A selection that starts at a line's end, or ends at a line's start, holds none of it.
        const bool none = (block == first && block.length() > 1 &&
                           from == block.position() + block.length() - 1 && block != last) ||
                          (block == last && block != first && to == block.position());
        if (!besideATable(block) && !none) {
            Line line;
            line.block = block;
            const int blockEnd = block.position() + block.length() - 1;
            line.whole = from <= block.position() && to >= blockEnd;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int start = qMax(from, fragment.position());
                const int end = qMin(to, fragment.position() + fragment.length());
                if (start < end)
                    line.pieces.append({withoutMarks(fragment.text().mid(
                                            start - fragment.position(), end - start)),
                                        fragment.charFormat()});
            }
            // A space that ends the line or stands before a line break shows as nothing.
            if (!block.blockFormat().nonBreakableLines())
                trimSpaceBeforeBreaks(line, to >= blockEnd);
            if ((line.table = tableOf(block))) {
                const QTextTableCell cell = line.table->cellAt(block.position());
                line.row = cell.row();
                line.column = cell.column();
                line.rowSpan = cell.rowSpan();
                line.columnSpan = cell.columnSpan();
            }
            lines.append(line);
        }
        if (block == last)
            break;
    }
    if (reachesTheEnd(selection)) {
        // No empty paragraph, line break or space at the clause's end: the result's closing
        // newline shows as a space or stands as the rule's closing <br>, inside its inline
        // markup or not.
        while (!lines.isEmpty()) {
            Line &end = lines.last();
            while (!end.pieces.isEmpty()) {
                QString &text = end.pieces.last().text;
                while (text.endsWith(QLatin1Char(' ')) || text.endsWith(kLineBreak))
                    text.chop(1);
                if (!text.isEmpty())
                    break;
                end.pieces.removeLast();
            }
            if (!end.pieces.isEmpty() || end.table || lines.size() == 1)
                break;
            lines.removeLast();
        }
    }
    return lines;
}

// The lines as text: a table's cells separated by a tab and its rows ending with a line
// break, as browsers and word processors copy a table.
QString textOf(const QVector<Line> &lines)
{
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (i > 0) {
            const Line &before = lines[i - 1];
            const bool nextCell = line.table && line.table == before.table &&
                                  line.row == before.row && line.column != before.column;
            text += nextCell ? QLatin1Char('\t') : QLatin1Char('\n');
        }
        for (const Piece &piece : line.pieces)
            text += piece.text;
    }
    text.replace(kLineBreak, QLatin1Char('\n'));
    return text;
}

// --- The HTML ---------------------------------------------------------------------------------

// A colour as the pane paints it, as #rrggbb; empty for one it does not paint (no brush, an
// unreadable colour, none of it opaque).
QString paintedColour(const QBrush &brush)
{
    const QColor colour = brush.color();
    if (brush.style() == Qt::NoBrush || !colour.isValid() || colour.alpha() == 0)
        return QString();
    return colour.name(QColor::HexRgb);
}

// A font's name alone: no control character, and nothing that could end the quoted name or
// its attribute.
QString familyName(QString family)
{
    family.remove(QRegularExpression(QStringLiteral("[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}\"'\\\\;<>&]")));
    return family.simplified();
}

// The family a fragment's format names, as a CSS value: the rule's own font by its name, the
// generic monospace for what the toolkit sets for code, tt, kbd, samp and pre (its fixed
// font), or nothing.
QString familyOf(const QTextCharFormat &format)
{
    if (!format.hasProperty(QTextFormat::FontFamily) &&
        !format.hasProperty(QTextFormat::FontFamilies))
        return QString();
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = familyName(families.isEmpty() ? format.fontFamily() : families.first());
    if (family.isEmpty())
        return QString();
    if (format.fontFixedPitch() ||
        family == familyName(QFontDatabase::systemFont(QFontDatabase::FixedFont).family()))
        return QStringLiteral("monospace");
    return QStringLiteral("'%1'").arg(family);
}

// The inline markup that a fragment's own format asks for: only what the rule's markup set
// (the format holds no property the pane gives every character). Within a whole heading, its
// size and weight are the heading's; a link is shown as its text, since the pane follows no
// link.
QString opening(const QTextCharFormat &format, bool asHeading, QStringList &closings)
{
    QString open;
    const auto wrap = [&](const QString &tag, const QString &attributes = QString()) {
        open += QLatin1Char('<') + tag + attributes + QLatin1Char('>');
        closings.prepend(QStringLiteral("</") + tag + QLatin1Char('>'));
    };
    // A link's own colour and underline are the pane's; a named anchor is no link.
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    QStringList style;
    const QString family = familyOf(format);
    if (!family.isEmpty())
        style << QStringLiteral("font-family:") + family;
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        const double size = format.fontPointSize();
        if (size > 0 && size <= kLargestPointSize)
            style << QStringLiteral("font-size:%1pt").arg(size);
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush) && !link) {
        const QString colour = paintedColour(format.foreground());
        if (!colour.isEmpty())
            style << QStringLiteral("color:") + colour;
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        const QString colour = paintedColour(format.background());
        if (!colour.isEmpty())
            style << QStringLiteral("background-color:") + colour;
    }
    if (!style.isEmpty())
        wrap(QStringLiteral("span"),
             QStringLiteral(" style=\"%1\"").arg(style.join(QLatin1Char(';'))));
    if (format.hasProperty(QTextFormat::FontSizeAdjustment) && !asHeading) {
        const int size = qBound(1, 3 + format.intProperty(QTextFormat::FontSizeAdjustment), 7);
        if (size != 3)
            wrap(QStringLiteral("font"), QStringLiteral(" size=\"%1\"").arg(size));
    }
    if (format.hasProperty(QTextFormat::FontWeight) && !asHeading &&
        format.fontWeight() > QFont::Normal)
        wrap(QStringLiteral("b"));
    if (format.hasProperty(QTextFormat::FontItalic) && format.fontItalic())
        wrap(QStringLiteral("i"));
    if (!link &&
        (format.hasProperty(QTextFormat::FontUnderline) ||
         format.hasProperty(QTextFormat::TextUnderlineStyle)) &&
        format.fontUnderline())
        wrap(QStringLiteral("u"));
    if (format.hasProperty(QTextFormat::FontStrikeOut) && format.fontStrikeOut())
        wrap(QStringLiteral("s"));
    if (format.hasProperty(QTextFormat::TextVerticalAlignment)) {
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            wrap(QStringLiteral("sup"));
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            wrap(QStringLiteral("sub"));
    }
    return open;
}

QString escaped(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(kLineBreak, QStringLiteral("<br>"));
    return html;
}

int headingOf(const Line &line)
{
    return line.whole && !line.table ? line.block.blockFormat().headingLevel() : 0;
}

// A line's runs, those copied with the same markup side by side in one element.
QString inlineHtml(const Line &line)
{
    const bool asHeading = headingOf(line) > 0;
    QString html;
    QString open;
    QString close;
    for (const Piece &piece : line.pieces) {
        if (piece.text.isEmpty())
            continue;
        QStringList closings;
        const QString opens = opening(piece.format, asHeading, closings);
        if (opens != open || html.isEmpty()) {
            html += close + opens;
            open = opens;
            close = closings.join(QString());
        }
        html += escaped(piece.text);
    }
    return html + close;
}

// A run of lines of one table, from lines[i]: its rows and cells, with nothing of the pane's
// borders, spacing or widths. Moves i past the run.
QString tableHtml(const QVector<Line> &lines, int &i)
{
    const QTextTable *table = lines[i].table;
    QString html = QStringLiteral("<table>");
    int row = -1;
    while (i < lines.size() && lines[i].table == table) {
        const Line &cell = lines[i];
        if (cell.row != row) {
            if (row >= 0)
                html += QStringLiteral("</tr>");
            html += QStringLiteral("<tr>");
            row = cell.row;
        }
        QString spans;
        if (cell.rowSpan > 1)
            spans += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan);
        if (cell.columnSpan > 1)
            spans += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan);
        // A cell's paragraphs, one line each.
        QString content = inlineHtml(cell);
        for (++i; i < lines.size() && lines[i].table == table && lines[i].row == cell.row &&
                  lines[i].column == cell.column;
             ++i)
            content += QStringLiteral("<br>") + inlineHtml(lines[i]);
        html += QStringLiteral("<td%1>%2</td>").arg(spans, content);
    }
    return html + QStringLiteral("</tr></table>");
}

// Each line a paragraph of the destination's default style (a <div>, which word processors
// take as their own default paragraph, where a <p> becomes a "body text" style); a whole
// heading a heading, preformatted text a <pre>; the last line stands bare, so that it joins
// the paragraph it is pasted into, as plain text does.
QString htmlOf(const QVector<Line> &lines)
{
    QString body;
    for (int i = 0; i < lines.size();) {
        const Line &line = lines[i];
        if (line.table) {
            body += tableHtml(lines, i);
            continue;
        }
        const int level = headingOf(line);
        const QString html = inlineHtml(line);
        if (level > 0)
            body += QStringLiteral("<h%1>%2</h%1>").arg(level).arg(html);
        else if (line.block.blockFormat().nonBreakableLines())
            body += QStringLiteral("<pre>%1</pre>").arg(html);
        else if (i + 1 < lines.size())
            body += QStringLiteral("<div>%1</div>").arg(html);
        else
            body += html;
        ++i;
    }
    // The fragment's own markers, so that Windows' HTML format names the clause alone.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><!--StartFragment-->") +
           body + QStringLiteral("<!--EndFragment--></body></html>");
}

} // namespace

ClauseCopy clauseCopy(const QTextCursor &selection, bool markup)
{
    if (!selection.hasSelection())
        return {};
    if (!markup)
        return {plainOf(selection), QString()};
    const QVector<Line> lines = linesOf(selection);
    const QString text = textOf(lines);
    if (text.isEmpty())
        return {};
    return {text, htmlOf(lines)};
}

QMimeData *clauseMimeData(const QTextCursor &selection, bool markup)
{
    const ClauseCopy copy = clauseCopy(selection, markup);
    auto *data = new QMimeData;
    data->setText(copy.text);
    if (!copy.html.isEmpty())
        data->setHtml(copy.html);
    return data;
}
