#include "PageLayout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QInputMethod>
#include <QMainWindow>
#include <QMap>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTransform>

namespace {

// The grid's columns: the window's fields take 0 to 8, its buttons 9 to 12, its result pane 13
// to 21. In one column everything takes the first three, one button each.
const int kFieldColumns = 9;
const int kButtonColumn = 9;
const int kButtonColumns = 4;
const int kResultColumn = 13;
const int kResultColumns = 9;
const int kNarrowColumns = 3;

// What the window puts in its grid: a widget, or a row of a label and its field.
struct Piece
{
    QWidget *widget = nullptr;
    QLayout *layout = nullptr;

    explicit operator bool() const { return widget || layout; }
    bool holds(QLayoutItem *item) const
    {
        return widget ? item->widget() == widget : item->layout() == layout;
    }
};

// The name of what a grid item holds: a widget's own, or a row's field's (its last widget).
QString nameOf(QLayoutItem *item)
{
    if (QWidget *widget = item->widget())
        return widget->objectName();
    if (QLayout *row = item->layout()) {
        for (int i = row->count() - 1; i >= 0; --i) {
            if (QWidget *widget = row->itemAt(i)->widget())
                return widget->objectName();
        }
    }
    return QString();
}

int textLines(const QTextEdit *edit, int lines)
{
    return edit->fontMetrics().lineSpacing() * lines + 2 * edit->frameWidth() +
           2 * int(edit->document()->documentMargin());
}

bool setHeights(QWidget *widget, int minimum, int maximum)
{
    if (widget->minimumHeight() == minimum && widget->maximumHeight() == maximum)
        return false;
    widget->setMinimumHeight(minimum);
    widget->setMaximumHeight(maximum);
    return true;
}

} // namespace

PageLayout::PageLayout(QMainWindow &window) : QObject(&window)
{
    m_area = qobject_cast<QScrollArea *>(window.centralWidget());
    m_holder = m_area ? m_area->widget() : nullptr;
    m_grid = m_holder ? qobject_cast<QGridLayout *>(m_holder->layout()) : nullptr;
    if (!m_grid)
        return;
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_wideColumnStretches.append(m_grid->columnStretch(c));
    m_area->installEventFilter(this);
    m_holder->installEventFilter(this);
    arrange();
}

bool PageLayout::eventFilter(QObject *watched, QEvent *event)
{
    // The holder's layout request comes when the window has changed the grid (a ratio row
    // added or removed, the result pane put back in its column), before the grid is laid out.
    if (watched == m_holder && event->type() == QEvent::LayoutRequest)
        arrange();
    if (watched == m_area && event->type() == QEvent::Resize) {
        arrange();
        // Once the area has laid the grid out at its new size.
        QTimer::singleShot(0, this, &PageLayout::keepFocusInSight);
    }
    return false;
}

void PageLayout::arrange()
{
    if (m_arranging)
        return;
    m_arranging = true;
    m_changed = false;

    Piece rule, amount, rate, result, count, add, remove;
    QMap<int, Piece> ratios; // by their number: 第N次比例
    for (int i = 0; i < m_grid->count(); ++i) {
        QLayoutItem *item = m_grid->itemAt(i);
        const Piece piece{item->widget(), item->widget() ? nullptr : item->layout()};
        const QString name = nameOf(item);
        if (name == QLatin1String("lineEdit_rule"))
            rule = piece;
        else if (name == QLatin1String("lineEdit_contractMoney"))
            amount = piece;
        else if (name == QLatin1String("lineEdit_rate"))
            rate = piece;
        else if (name == QLatin1String("textBrowser"))
            result = piece;
        else if (name == QLatin1String("pushButton_count"))
            count = piece;
        else if (name == QLatin1String("pushButton"))
            add = piece;
        else if (name == QLatin1String("pushButton_jianshao"))
            remove = piece;
        else if (name.startsWith(QLatin1String("lineEdit_"))) {
            bool number = false;
            const int n = name.mid(int(qstrlen("lineEdit_"))).toInt(&number);
            if (number)
                ratios.insert(n, piece);
        }
    }
    auto *ruleRow = qobject_cast<QBoxLayout *>(rule.layout);
    QWidget *ruleLabel = ruleRow && ruleRow->count() == 2 ? ruleRow->itemAt(0)->widget() : nullptr;
    auto *ruleEditor = ruleRow && ruleRow->count() == 2
                           ? qobject_cast<QTextEdit *>(ruleRow->itemAt(1)->widget())
                           : nullptr;
    auto *resultPane = qobject_cast<QTextEdit *>(result.widget);
    if (!ruleLabel || !ruleEditor || !amount || !rate || !resultPane || !count || !add || !remove) {
        m_arranging = false;
        return; // not the window's grid: left as it is
    }

    // The natural width is the wide grid's; the narrow one is narrower by design.
    if (m_shape == Shape::Wide)
        m_naturalWidth = m_grid->sizeHint().width();
    m_shape = m_area->width() < m_naturalWidth ? Shape::Narrow : Shape::Wide;

    const auto put = [this](const Piece &piece, int row, int column, int rowSpan, int columnSpan) {
        for (int i = 0; i < m_grid->count(); ++i) {
            if (!piece.holds(m_grid->itemAt(i)))
                continue;
            int r, c, rs, cs;
            m_grid->getItemPosition(i, &r, &c, &rs, &cs);
            if (r == row && c == column && rs == rowSpan && cs == columnSpan)
                return;
            m_changed = true;
            QLayoutItem *taken = m_grid->takeAt(i);
            if (piece.widget) {
                delete taken;
                m_grid->addWidget(piece.widget, row, column, rowSpan, columnSpan);
            } else {
                m_grid->addLayout(piece.layout, row, column, rowSpan, columnSpan);
            }
            return;
        }
    };
    // The rule's label at the editor's top, beside it or above it.
    if (ruleRow->itemAt(0)->alignment() != Qt::AlignTop) {
        ruleRow->setAlignment(ruleLabel, Qt::AlignTop);
        m_changed = true;
    }
    const auto direct = [this, ruleRow](QBoxLayout::Direction direction) {
        if (ruleRow->direction() != direction) {
            ruleRow->setDirection(direction);
            m_changed = true;
        }
    };

    if (m_shape == Shape::Wide) {
        // The window's own grid, the rule taking rows 0 to 3 so that it, not a row of
        // buttons, grows with the page: row 3 has nothing else in it.
        direct(QBoxLayout::LeftToRight);
        m_changed |= setHeights(ruleEditor, textLines(ruleEditor, 3), QWIDGETSIZE_MAX);
        m_changed |= setHeights(resultPane, 0, QWIDGETSIZE_MAX);
        put(rule, 0, 0, 4, kFieldColumns);
        put(count, 0, kButtonColumn, 1, kButtonColumns);
        put(add, 1, kButtonColumn, 1, kButtonColumns);
        put(remove, 2, kButtonColumn, 1, kButtonColumns);
        put(amount, 4, 0, 1, kFieldColumns);
        put(rate, 5, 0, 1, kFieldColumns);
        int row = 6;
        for (const Piece &ratio : std::as_const(ratios))
            put(ratio, row++, 0, 1, kFieldColumns);
        put(result, 0, kResultColumn, row, kResultColumns);
        setRowStretches(3);
        setColumnStretches(false);
    } else {
        direct(QBoxLayout::TopToBottom);
        const int ruleHeight = textLines(ruleEditor, 5);
        m_changed |= setHeights(ruleEditor, ruleHeight, ruleHeight);
        m_changed |= setHeights(resultPane, textLines(resultPane, 8), QWIDGETSIZE_MAX);
        put(rule, 0, 0, 1, kNarrowColumns);
        put(amount, 1, 0, 1, kNarrowColumns);
        put(rate, 2, 0, 1, kNarrowColumns);
        int row = 3;
        for (const Piece &ratio : std::as_const(ratios))
            put(ratio, row++, 0, 1, kNarrowColumns);
        put(count, row, 0, 1, 1);
        put(add, row, 1, 1, 1);
        put(remove, row, 2, 1, 1);
        put(result, row + 1, 0, 1, kNarrowColumns);
        setRowStretches(row + 1);
        setColumnStretches(true);
    }
    // A layout request reaches the grid before this object's filter sees it, and has laid it out
    // by then: the changed grid is laid out now, not a turn of the event loop (a frame) later.
    if (m_changed)
        m_grid->activate();
    m_arranging = false;
}

void PageLayout::setRowStretches(int stretchedRow)
{
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const int wanted = r == stretchedRow ? 1 : 0;
        if (m_grid->rowStretch(r) != wanted) {
            m_grid->setRowStretch(r, wanted);
            m_changed = true;
        }
    }
}

void PageLayout::setColumnStretches(bool narrow)
{
    // Wide: the window's own. Narrow: the three columns share the width.
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        int wanted = 0;
        if (narrow)
            wanted = c < kNarrowColumns ? 1 : 0;
        else if (c < m_wideColumnStretches.size())
            wanted = m_wideColumnStretches.at(c);
        if (m_grid->columnStretch(c) != wanted) {
            m_grid->setColumnStretch(c, wanted);
            m_changed = true;
        }
    }
}

void PageLayout::keepFocusInSight()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !m_holder->isAncestorOf(focus))
        return;
    m_area->ensureWidgetVisible(focus);
    // The input method's panel follows the field: a page places its hidden text input, which a
    // phone's keyboard types into, where the field's cursor now is. The input method learns the
    // field's place in the window when the field itself moves, and here its parent has moved
    // (scrolled), so it is told again, as the toolkit tells it on a move.
    if (focus->testAttribute(Qt::WA_InputMethodEnabled)) {
        QInputMethod *method = QGuiApplication::inputMethod();
        method->setInputItemTransform(
            QTransform::fromTranslate(focus->mapTo(focus->window(), QPoint(0, 0)).x(),
                                      focus->mapTo(focus->window(), QPoint(0, 0)).y()));
        method->setInputItemRectangle(focus->rect());
        method->update(Qt::ImCursorRectangle | Qt::ImInputItemClipRectangle);
        method->show();
    }
}
