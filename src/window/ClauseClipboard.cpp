// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ClauseClipboard.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace {

const QChar kParagraph(0x2029);
const QChar kLineBreak(0x2028);
const QChar kObject(0xfffc); // an image's place: nothing of it is copied

bool reachesTheEnd(const QTextCursor &selection)
{
    return selection.selectionEnd() >= selection.document()->characterCount() - 1;
}

// The selection's text as lines: paragraph and line breaks as newlines, objects dropped, and
// the result's closing newline (in markup, the space it shows as, or the rule's closing <br>)
// left out when the selection reaches the document's end.
QString plainOf(const QTextCursor &selection, bool markup)
{
    QString text = selection.selectedText();
    text.remove(kObject);
    if (reachesTheEnd(selection)) {
        // Markup shows the closing newline as a space.
        if (markup && text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        if (text.endsWith(kParagraph) || text.endsWith(kLineBreak))
            text.chop(1);
    }
    text.replace(kParagraph, QLatin1Char('\n')).replace(kLineBreak, QLatin1Char('\n'));
    return text;
}

QString colourOf(const QBrush &brush)
{
    return brush.color().name(QColor::HexRgb);
}

// The inline markup that a fragment's own format asks for: only what the rule's markup set
// (the format holds no property the pane gives every character). A heading's size and weight
// are its heading's; a link is shown as its text, since the pane follows no link.
QString opening(const QTextCharFormat &format, bool inHeading, QStringList &closings)
{
    QString open;
    const auto wrap = [&](const QString &tag, const QString &attributes = QString()) {
        open += QLatin1Char('<') + tag + attributes + QLatin1Char('>');
        closings.prepend(QStringLiteral("</") + tag + QLatin1Char('>'));
    };
    const bool link = format.isAnchor();
    QStringList style;
    if (format.hasProperty(QTextFormat::FontFamily) ||
        format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        QString family = families.isEmpty() ? format.fontFamily() : families.first();
        // A name only: nothing that could end the quoted name or the attribute.
        family.remove(QRegularExpression(QStringLiteral("[\"'\\\\;<>&]")));
        if (!family.isEmpty())
            style << QStringLiteral("font-family:'%1'").arg(family);
    }
    if (format.hasProperty(QTextFormat::FontPointSize))
        style << QStringLiteral("font-size:%1pt").arg(format.fontPointSize());
    if (format.hasProperty(QTextFormat::ForegroundBrush) && !link)
        style << QStringLiteral("color:%1").arg(colourOf(format.foreground()));
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        style << QStringLiteral("background-color:%1").arg(colourOf(format.background()));
    if (!style.isEmpty())
        wrap(QStringLiteral("span"),
             QStringLiteral(" style=\"%1\"").arg(style.join(QLatin1Char(';'))));
    if (format.hasProperty(QTextFormat::FontSizeAdjustment) && !inHeading) {
        const int size = qBound(1, 3 + format.intProperty(QTextFormat::FontSizeAdjustment), 7);
        if (size != 3)
            wrap(QStringLiteral("font"), QStringLiteral(" size=\"%1\"").arg(size));
    }
    if (format.hasProperty(QTextFormat::FontWeight) && !inHeading &&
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

QString escaped(QString text)
{
    text.remove(kObject);
    text = text.toHtmlEscaped();
    text.replace(kLineBreak, QStringLiteral("<br>"));
    return text;
}

// One block of the selection, [from, to) in document positions, as inline HTML.
QString blockHtml(const QTextBlock &block, int from, int to)
{
    const bool heading = block.blockFormat().headingLevel() > 0;
    QString html;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = qMax(from, fragment.position());
        const int end = qMin(to, fragment.position() + fragment.length());
        if (start >= end)
            continue;
        const QString text = fragment.text().mid(start - fragment.position(), end - start);
        QStringList closings;
        html += opening(fragment.charFormat(), heading, closings);
        html += escaped(text) + closings.join(QString());
    }
    return html;
}

QString htmlOf(const QTextCursor &selection)
{
    const QTextDocument *document = selection.document();
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    QTextBlock block = document->findBlock(from);
    const QTextBlock last = document->findBlock(to);
    // The result's closing newline: an empty last block reached by the selection is no line.
    QList<QPair<QTextBlock, QString>> lines;
    for (;; block = block.next()) {
        lines.append({block, blockHtml(block, from, to)});
        if (block == last || !block.isValid())
            break;
    }
    if (reachesTheEnd(selection)) {
        if (lines.size() > 1 && last.length() == 1)
            lines.removeLast();
        QString &end = lines.last().second;
        if (end.endsWith(QLatin1Char(' ')))
            end.chop(1);
        if (end.endsWith(QLatin1String("<br>")))
            end.chop(4);
    }
    QString body;
    for (int i = 0; i < lines.size(); ++i) {
        const int level = lines[i].first.blockFormat().headingLevel();
        const QString &line = lines[i].second;
        if (level > 0)
            body += QStringLiteral("<h%1>%2</h%1>").arg(level).arg(line);
        else if (i + 1 < lines.size())
            body += QStringLiteral("<div>%1</div>").arg(line);
        else
            body += line;
    }
    return QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") + body +
           QStringLiteral("</body></html>");
}

} // namespace

ClauseCopy clauseCopy(const QTextCursor &selection, bool markup)
{
    if (!selection.hasSelection())
        return {};
    return {plainOf(selection, markup), markup ? htmlOf(selection) : QString()};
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
