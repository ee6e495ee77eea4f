// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "AccessibleText.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPair>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

namespace {

// --- The result pane as read-only text ----------------------------------------------------------
// Qt 5.15 (and Qt 6) gives a QTextBrowser the role of static text: AT-SPI calls it a label,
// and Orca speaks its name and nothing of its text ("计算结果 标签"), so the clause, the
// program's whole output, cannot be read. This interface gives the pane the role of a
// read-only, multi-line text with the text interface over its document: Orca then reads the
// current line, line by line as the caret moves, and the whole of it with Say All.
class ReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ReadOnlyText(QTextBrowser *pane) : QAccessibleWidget(pane, QAccessible::EditableText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The text as plain text: one character a document position, lines ending in a line feed
    // (the base class finds words and lines in it).
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = pane()->document()->toPlainText();
        startOffset = qBound(0, startOffset, all.size());
        endOffset = qBound(startOffset, endOffset, all.size());
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return pane()->document()->characterCount() - 1; }

    int cursorPosition() const override { return pane()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c = pane()->textCursor();
        c.setPosition(clamped(position));
        pane()->setTextCursor(c);
    }

    int selectionCount() const override { return pane()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor c = pane()->textCursor();
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && c.hasSelection()) {
            *startOffset = c.selectionStart();
            *endOffset = c.selectionEnd();
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor c = pane()->textCursor();
        c.clearSelection();
        pane()->setTextCursor(c);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor c = pane()->textCursor();
        c.setPosition(clamped(startOffset));
        c.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        pane()->setTextCursor(c);
    }

    QRect characterRect(int offset) const override
    {
        QTextCursor c(pane()->document());
        c.setPosition(clamped(offset));
        QRect r = pane()->cursorRect(c);
        r.setWidth(qMax(1, pane()->fontMetrics().averageCharWidth()));
        return QRect(pane()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint local = pane()->viewport()->mapFromGlobal(point);
        return pane()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        QTextCursor c(pane()->document());
        c.setPosition(clamped(endIndex));
        pane()->setTextCursor(c);
        c.setPosition(clamped(startIndex));
        pane()->setTextCursor(c);
        pane()->ensureCursorVisible();
    }
    // No attributes, in one run over the whole text: Orca 43 builds what it says of a line
    // from the runs, and leaves out the last character of each empty run it is given.
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset)
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // Lines as the pane shows them, wrapped, so that the lines a screen reader reads are the
    // ones the caret moves through; words and characters as the base class finds them.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        return line(shownLine(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset,
                                                              endOffset);
        const QPair<int, int> current = shownLine(offset);
        if (current.first == 0) {
            *startOffset = *endOffset = 0;
            return QString();
        }
        return line(shownLine(current.first - 1), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset,
                                                             endOffset);
        const QPair<int, int> current = shownLine(offset);
        if (current.second >= characterCount()) {
            *startOffset = *endOffset = characterCount();
            return QString();
        }
        return line(shownLine(current.second), startOffset, endOffset);
    }

private:
    QTextBrowser *pane() const { return static_cast<QTextBrowser *>(widget()); }
    // The shown line at the offset: its start, and its end after its line feed, if it has one.
    QPair<int, int> shownLine(int offset) const
    {
        QTextCursor c(pane()->document());
        c.setPosition(clamped(offset));
        c.movePosition(QTextCursor::StartOfLine);
        const int start = c.position();
        c.movePosition(QTextCursor::EndOfLine);
        int end = c.position();
        if (end < characterCount() &&
            pane()->document()->characterAt(end) == QChar(QChar::ParagraphSeparator))
            ++end;
        return {start, end};
    }
    QString line(QPair<int, int> range, int *startOffset, int *endOffset) const
    {
        *startOffset = range.first;
        *endOffset = range.second;
        return text(range.first, range.second);
    }
    int clamped(int position) const { return qBound(0, position, characterCount()); }
};

// --- The number fields' text ---------------------------------------------------------------------
// Qt 5.15's own interface of a QLineEdit gives each character a run of attributes of no
// length, from which Orca 43 builds what it says of the field's text and leaves out the last
// character: a field holding 1000 was heard as 100. This one is Qt's in all else: the same
// role, name (the field's label), description (its placeholder), text and selection, and an
// edit a screen reader makes is held to the field's validator as typing is.
class LineEditText : public QAccessibleWidget,
                     public QAccessibleTextInterface,
                     public QAccessibleEditableTextInterface
{
public:
    explicit LineEditText(QLineEdit *field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !field()->isReadOnly();
        s.readOnly = field()->isReadOnly();
        s.selectableText = true;
        s.passwordEdit = field()->echoMode() != QLineEdit::Normal;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return field()->echoMode() == QLineEdit::Normal ? field()->text() : QString();
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Description && s.isEmpty())
            s = field()->placeholderText();
        return s;
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t == QAccessible::Value)
            edited(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shown();
        startOffset = qBound(0, startOffset, all.size());
        endOffset = qBound(startOffset, endOffset, all.size());
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return field()->text().size(); }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = *startOffset + field()->selectedText().size();
        }
    }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            field()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            field()->setSelection(startOffset, endOffset - startOffset);
    }
    QRect characterRect(int offset) const override
    {
        // Where the field draws its text, as near as its public interface tells.
        const QFontMetrics metrics = field()->fontMetrics();
        const QString before = shown().left(qBound(0, offset, characterCount()));
        const QRect inside = field()->contentsRect().marginsRemoved(field()->textMargins());
        const int x = inside.x() + 2 + metrics.horizontalAdvance(before);
        const int width = metrics.horizontalAdvance(shown().mid(offset, 1));
        const QRect local(x, inside.y() + (inside.height() - metrics.height()) / 2, qMax(1, width),
                          metrics.height());
        return QRect(field()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        field()->setCursorPosition(endIndex);
        field()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        Q_UNUSED(offset)
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    void deleteText(int startOffset, int endOffset) override
    {
        edited(field()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        edited(field()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edited(field()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
    QString shown() const
    {
        return field()->echoMode() == QLineEdit::Normal ? field()->text() : field()->displayText();
    }
    // A screen reader's edit, refused where typing it would be.
    void edited(QString text)
    {
        if (field()->isReadOnly())
            return;
        if (const QValidator *v = field()->validator()) {
            int at = 0;
            if (v->validate(text, at) == QValidator::Invalid)
                return;
        }
        field()->setText(text);
    }
};

} // namespace

QAccessibleInterface *textInterfaceOf(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("QTextBrowser"))
        return new ReadOnlyText(static_cast<QTextBrowser *>(object));
    if (className == QLatin1String("QLineEdit"))
        return new LineEditText(static_cast<QLineEdit *>(object));
    return nullptr;
}
