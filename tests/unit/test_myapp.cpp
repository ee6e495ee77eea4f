// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "CoreBridge.h"
#include "MyApp.h"
#include "boxes.h"
#include "core_text.h"
#include "fieldcheck.h"
#include "named_child.h"
#include "quiet.h"

#include <QAccessible>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QValidator>

#include <memory>

namespace {

// Turns a UTF-8 literal into a QString; the Chinese labels below depend on that decoding.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// The fields start at -1, which no placed item has, so a position that was never filled in stands
// out in a failure message.
struct Cell
{
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
};

// Compares a whole position as one text, so a failure shows all four numbers at once: row 4,
// column 0, one row high and nine columns wide is "4,0 1x9".
QString cellText(const Cell &c)
{
    return QStringLiteral("%1,%2 %3x%4").arg(c.row).arg(c.column).arg(c.rowSpan).arg(c.columnSpan);
}

} // namespace

// Drives the real window through the names of its widgets, with simulated clicks and keys. Each
// test gets a window of its own from init, so no test depends on the rows or texts another one
// left behind.
class TestMyApp : public QObject
{
    Q_OBJECT

    std::unique_ptr<MyApp> app;

    // The cast gives null when the central widget is not a scroll area. grid() and the cell
    // helpers build on this without a check of their own.
    QScrollArea *area() const { return qobject_cast<QScrollArea *>(app->centralWidget()); }
    QGridLayout *grid() const { return qobject_cast<QGridLayout *>(area()->widget()->layout()); }
    template <typename T> T *child(const char *name) const
    {
        return namedChild<T>(app.get(), name);
    }
    // "row,column rowSpanxcolumnSpan" of a grid item, found by its index in the grid.
    QString cellAt(int index) const
    {
        // indexOf gives -1 for something the grid does not hold directly. Answering with a text
        // lets the comparison fail with a clear message instead of reading a position that does
        // not exist.
        if (index < 0)
            return QStringLiteral("not in grid");
        Cell c;
        grid()->getItemPosition(index, &c.row, &c.column, &c.rowSpan, &c.columnSpan);
        return cellText(c);
    }
    QString cellOf(QLayoutItem *item) const { return cellAt(grid()->indexOf(item)); }
    // Works for the buttons and the pane, which are grid items themselves. A field inside a row is
    // held by the row's layout, so its position has to be asked through that layout.
    QString cellOf(QWidget *w) const { return cellAt(grid()->indexOf(w)); }
    QString resultPaneCell() const { return cellOf(child<QTextBrowser>("textBrowser")); }
    // Item 0 of each row is its label. The order is that of ratioRows, so this also shows the
    // order of the rows.
    QStringList rowLabels() const
    {
        QStringList labels;
        for (QHBoxLayout *row : app->ratioRows())
            labels << qobject_cast<QLabel *>(row->itemAt(0)->widget())->text();
        return labels;
    }
    // Checks that fields, rows and grid agree with the payment count; to be called after every
    // change to the rows. A QCOMPARE that fails here returns from this helper only: the test is
    // marked as failed, but the caller goes on.
    void checkRowsConsistent() const
    {
        QCOMPARE(app->ratioFields().size(), app->paymentCount());
        QCOMPARE(app->ratioRows().size(), app->paymentCount());
        for (int k = 0; k < app->paymentCount(); ++k) {
            QHBoxLayout *row = app->ratioRows().at(k);
            QCOMPARE(row->count(), 2);
            QCOMPARE(row->itemAt(1)->widget(), app->ratioFields().at(k));
            // Grid rows 0 to 3 hold the rule, the amount and the tax rate, so payment k, counted
            // from 0, sits in row 4 + k across the nine left columns.
            QCOMPARE(cellOf(row), QStringLiteral("%1,0 1x9").arg(4 + k));
        }
        // The result pane grows with the rows so that it always ends level with the last one: with
        // 3 payments it spans 4 + 3 = 7 rows.
        QCOMPARE(resultPaneCell(), QStringLiteral("0,13 %1x9").arg(4 + app->paymentCount()));
    }

private slots:
    void initTestCase()
    {
        // Set before any window exists, because validators take the default locale when they are
        // created. Otherwise the accepted separators would depend on the machine that runs the
        // tests.
        QLocale::setDefault(QLocale::c());
        quietOffscreenPlatform();
    }
    void init()
    {
        // init runs before each row of a data table as well, so every row starts with one payment
        // and empty fields.
        app = std::make_unique<MyApp>();
        app->show();
        // Clicks, focus and visibility checks need a window that is really on display, so the
        // tests wait for that first.
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }
    // Runs after a failed test too, and destroys the window before the next init creates another.
    void cleanup() { app.reset(); }

    void startsWithTheDefaultWindow()
    {
        QCOMPARE(app->windowTitle(), QString::fromUtf8("合同金额大小写转换   By quenfar"));
        QCOMPARE(child<QLabel>("label")->text(), QString::fromUtf8("规则："));
        QCOMPARE(child<QLabel>("label_3")->text(), QString::fromUtf8("合同金额："));
        QCOMPARE(child<QLabel>("label_rate")->text(), QString::fromUtf8(" 税  率 ："));
        QCOMPARE(child<QLabel>("label_4")->text(), QString::fromUtf8("第1次比例: "));
        auto *rule = child<QTextEdit>("lineEdit_rule");
        QCOMPARE(
            rule->toPlainText(),
            QString::fromUtf8("付款比例：$rate%,小写金额：$lowMoney,大写金额：$upMoney,"
                              "税率为：$tax_rate,不含税金额：$amount_notax,税额为：$amount_tax"));
        // Minimum and maximum are both 70, so the layout cannot stretch or squeeze the rule
        // editor; extra height has to go elsewhere.
        QCOMPARE(rule->height(), 70);
        QCOMPARE(rule->minimumHeight(), 70);
        QCOMPARE(rule->maximumHeight(), 70);
        QCOMPARE(child<QLineEdit>("lineEdit_contractMoney")->placeholderText(),
                 QString::fromUtf8("元"));
        QCOMPARE(child<QLineEdit>("lineEdit_rate")->placeholderText(), QString("%"));
        QCOMPARE(child<QLineEdit>("lineEdit_1")->placeholderText(), QString("%"));
        QCOMPARE(child<QPushButton>("pushButton")->text(), QString::fromUtf8("增加付款次数"));
        QCOMPARE(child<QPushButton>("pushButton_jianshao")->text(),
                 QString::fromUtf8("减少付款次数"));
        QCOMPARE(child<QPushButton>("pushButton_count")->text(), QString::fromUtf8("计算"));
        auto *pane = child<QTextBrowser>("textBrowser");
        QVERIFY(pane->isReadOnly());
        QVERIFY(pane->toPlainText().isEmpty());
        for (const char *name : {"lineEdit_contractMoney", "lineEdit_rate", "lineEdit_1"})
            QVERIFY(child<QLineEdit>(name)->text().isEmpty());

        QCOMPARE(app->paymentCount(), 1);
        QCOMPARE(app->ratioFields().first(), child<QLineEdit>("lineEdit_1"));
        QCOMPARE(rowLabels(), QStringList{QString::fromUtf8("第1次比例: ")});
        checkRowsConsistent();

        // The tax-rate field and every ratio field share one validator; the amount has its own.
        auto *shared = child<QLineEdit>("lineEdit_rate")->validator();
        QVERIFY(qobject_cast<const PatternValidator *>(shared));
        // Compares pointers: it is one and the same validator object, so a change to it reaches
        // the tax rate and every ratio at once.
        QCOMPARE(child<QLineEdit>("lineEdit_1")->validator(), shared);
        QCOMPARE(patternOf(qobject_cast<const PatternValidator *>(shared)),
                 QString("100|([0-9]{0,2}[\\.][0-9]{1,2})"));
        auto *money = qobject_cast<const QDoubleValidator *>(
            child<QLineEdit>("lineEdit_contractMoney")->validator());
        QVERIFY(money);
        QCOMPARE(money->decimals(), 2);
        // Scientific notation is what lets an amount such as "1e3" be typed.
        QCOMPARE(money->notation(), QDoubleValidator::ScientificNotation);
        // Both validators belong to the window and not to a field. That matters for the shared
        // one, which has to outlive any ratio row that is removed.
        QCOMPARE(money->parent(), app.get());
        QCOMPARE(shared->parent(), app.get());
    }

    void placesEverythingOnTheGrid()
    {
        auto *g = grid();
        // Finds the row layout that holds a widget by going through the grid's items. An item that
        // is a plain widget has no layout and is passed over.
        auto rowHolding = [&](const char *widgetName) -> QLayoutItem * {
            QWidget *w = child<QWidget>(widgetName);
            for (int i = 0; i < g->count(); ++i) {
                QLayout *l = g->itemAt(i)->layout();
                if (l && l->indexOf(w) >= 0)
                    return l;
            }
            return nullptr;
        };
        QCOMPARE(cellOf(rowHolding("lineEdit_rule")), QString("0,0 2x9"));
        QCOMPARE(resultPaneCell(), QString("0,13 5x9"));
        QCOMPARE(cellOf(rowHolding("lineEdit_contractMoney")), QString("2,0 1x9"));
        QCOMPARE(cellOf(child<QWidget>("pushButton_count")), QString("0,9 1x4"));
        QCOMPARE(cellOf(child<QWidget>("pushButton")), QString("1,9 1x4"));
        QCOMPARE(cellOf(child<QWidget>("pushButton_jianshao")), QString("2,9 1x4"));
        QCOMPARE(cellOf(rowHolding("lineEdit_rate")), QString("3,0 1x9"));
        QCOMPARE(cellOf(rowHolding("lineEdit_1")), QString("4,0 1x9"));
        // Four row layouts (rule, amount, tax rate, first ratio), three buttons and the result
        // pane. A leftover or doubled item would show here.
        QCOMPARE(g->count(), 8);
        // Only row 5, the empty one below the single ratio row, takes up spare height, so the rows
        // above stay together at the top.
        for (int r = 0; r < g->rowCount(); ++r)
            QCOMPARE(g->rowStretch(r), r == 5 ? 1 : 0);
        // Column 2 lies under the fields and column 14 under the result pane, so these two areas
        // share extra width while the button columns 9 to 12 keep theirs.
        for (int c = 0; c < g->columnCount(); ++c)
            QCOMPARE(g->columnStretch(c), (c == 2 || c == 14) ? 1 : 0);
        // Each row layout holds its label first, then its field.
        auto *ruleRow = rowHolding("lineEdit_rule")->layout();
        QCOMPARE(ruleRow->itemAt(0)->widget(), child<QWidget>("label"));
        QCOMPARE(ruleRow->itemAt(1)->widget(), child<QWidget>("lineEdit_rule"));
        auto *rateRow = rowHolding("lineEdit_rate")->layout();
        QCOMPARE(rateRow->itemAt(0)->widget(), child<QWidget>("label_rate"));
        auto *moneyRow = rowHolding("lineEdit_contractMoney")->layout();
        QCOMPARE(moneyRow->itemAt(0)->widget(), child<QWidget>("label_3"));
        // The result pane stands right of the buttons.
        QVERIFY(child<QWidget>("textBrowser")->x() > child<QWidget>("pushButton")->x());
    }

    // Uses real clicks, so the connection from each button to its action is tested along with the
    // action.
    void addsAndRemovesRows()
    {
        auto *add = child<QPushButton>("pushButton");
        auto *remove = child<QPushButton>("pushButton_jianshao");
        QTest::mouseClick(add, Qt::LeftButton);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(app->paymentCount(), 3);
        // The first label ends in a space after the colon and the added ones do not; the
        // comparison is exact, so the difference must be kept.
        QCOMPARE(rowLabels(),
                 (QStringList{QString::fromUtf8("第1次比例: "), QString::fromUtf8("第2次比例:"),
                              QString::fromUtf8("第3次比例:")}));
        checkRowsConsistent();
        // Each addition gives a stretch to the grid row below the new one: the second payment sits
        // in row 5 and sets row 6, the third sits in row 6 and sets row 7.
        QCOMPARE(grid()->rowStretch(6), 1);
        QCOMPARE(grid()->rowStretch(7), 1);
        for (QLineEdit *field : app->ratioFields()) {
            QCOMPARE(field->placeholderText(), QString("%"));
            QCOMPARE(field->validator(), app->ratioFields().first()->validator());
            QTRY_VERIFY(field->isVisible()); // rows added to a shown window appear
        }

        // A QPointer turns null when its object is destroyed, so it can be asked afterwards
        // without touching freed memory. Both parts of the row are watched, since deleting a
        // layout does not delete the widgets in it.
        QPointer<QLineEdit> lastField = app->ratioFields().last();
        QPointer<QLabel> lastLabel =
            qobject_cast<QLabel *>(app->ratioRows().last()->itemAt(0)->widget());
        QTest::mouseClick(remove, Qt::LeftButton);
        QVERIFY(lastField.isNull()); // destroyed at once, not deferred
        QVERIFY(lastLabel.isNull());
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(app->paymentCount(), 1);
        checkRowsConsistent();
        QCOMPARE(resultPaneCell(), QString("0,13 5x9"));
        // Back to the count of a fresh window, so removal has taken the row layout out of the grid
        // and not just hidden its widgets.
        QCOMPARE(grid()->count(), 8);
        // Stretch factors set by the additions stay.
        QCOMPARE(grid()->rowStretch(5), 1);
        QCOMPARE(grid()->rowStretch(6), 1);
        QCOMPARE(grid()->rowStretch(7), 1);
    }

    // New rows are numbered by the current count, not by a running total: after adding two,
    // removing one and adding again, the last label says 3 and not 4.
    void renumbersFromTheCurrentCount()
    {
        app->addFKCS();
        app->addFKCS();
        app->ratioFields().at(1)->setText("30");
        app->removeFKCS();
        app->addFKCS();
        QCOMPARE(rowLabels().last(), QString::fromUtf8("第3次比例:"));
        // The added field is a new, empty one; the text of the second payment, typed before the
        // removal, is still in place.
        QVERIFY(app->ratioFields().last()->text().isEmpty());
        QCOMPARE(app->ratioFields().at(1)->text(), QString("30"));
        checkRowsConsistent();
    }

    void warnsWhenTheLastRowWouldGo()
    {
        child<QLineEdit>("lineEdit_1")->setText("40");
        // Has to exist before the click. The warning is a modal box, and the click would not
        // return until something answered it.
        BoxAnswerer answerer(QMessageBox::Ok);
        QTest::mouseClick(child<QPushButton>("pushButton_jianshao"), Qt::LeftButton);
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(answerer.seen[0].title, QString::fromUtf8("警告"));
        QCOMPARE(answerer.seen[0].text, QString::fromUtf8("已经不能再删除了！"));
        QCOMPARE(app->paymentCount(), 1);
        // The refused removal must leave the row as it was, its text included.
        QCOMPARE(child<QLineEdit>("lineEdit_1")->text(), QString("40"));
        checkRowsConsistent();
    }

    // The shared table of typed edits (tests/cases/typed-edits.json), which the page's fields
    // are held to as well.
    void validatorsRefuseKeystrokes_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QFile file(QStringLiteral(":/cases/typed-edits.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray edits = QJsonDocument::fromJson(file.readAll())["edits"].toArray();
        QVERIFY(edits.size() > 20);
        // Maps the field names of the table to object names. "added" is no object name: the test
        // takes it as the sign to add a row and type into that one.
        const QHash<QString, QString> names{{"amount", "lineEdit_contractMoney"},
                                            {"rate", "lineEdit_rate"},
                                            {"ratio", "lineEdit_1"},
                                            {"added", "added"}};
        for (const QJsonValue &e : edits) {
            const QString field = e["field"].toString();
            // An unknown name fails here; otherwise the lookup would give an empty name, and the
            // mistake would surface only later as a missing widget.
            QVERIFY2(names.contains(field), qPrintable(field));
            QTest::newRow(qPrintable(field + ": " + e["name"].toString()))
                << names.value(field) << e["typed"].toString() << e["holds"].toString();
        }
    }
    void validatorsRefuseKeystrokes()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit *edit = nullptr;
        if (field == "added") {
            // The row is added here and not while the table is built, because init creates a new
            // window for every table row.
            app->addFKCS();
            edit = app->ratioFields().last();
        } else {
            edit = child<QLineEdit>(field.toLatin1().constData());
        }
        // Keys arrive one at a time. A refused key leaves the text unchanged, and the next key is
        // still tried, so the result can hold later characters without an earlier one.
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);

        // The same keys judged by the core, as the page's fields judge them.
        const bool amount = field == QLatin1String("lineEdit_contractMoney");
        // Taken from the field's own validator, so both judgements use the same separators and
        // digits.
        const NumberLocale locale = numberLocale(edit->validator()->locale());
        // Repeats the typing against the core: each character is tried at the end of what is held
        // and kept unless that makes the text Invalid. For the amount "1.234" the first four keys
        // give "1.23", and the last 4 is refused.
        QString held;
        for (const QChar c : typed) {
            const std::string next = u8(held + c);
            const Validity v = amount ? checkAmountText(next, locale) : checkPercentageText(next);
            if (v != Validity::Invalid)
                held += c;
        }
        QCOMPARE(held, shown);
    }

    // The percentage validator says the same of every text under either toolkit (Qt 5's
    // QRegExpValidator, Qt 6's QRegularExpressionValidator): this table runs in both suites.
    void percentValidatorJudgesAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        const int ok = QValidator::Acceptable, maybe = QValidator::Intermediate,
                  no = QValidator::Invalid;
        QTest::newRow("empty") << "" << maybe;
        QTest::newRow("hundred") << "100" << ok;
        // Whole numbers other than 100 stay unfinished, because the pattern asks for a point and a
        // decimal after them. The field lets them be typed all the same.
        QTest::newRow("one digit") << "5" << maybe;
        QTest::newRow("two digits") << "30" << maybe;
        QTest::newRow("three digits") << "123" << no;
        QTest::newRow("four digits") << "1000" << no;
        QTest::newRow("trailing point") << "30." << maybe;
        QTest::newRow("lone point") << "." << maybe;
        QTest::newRow("leading point") << ".5" << ok;
        QTest::newRow("one decimal") << "30.5" << ok;
        QTest::newRow("two decimals") << "33.33" << ok;
        // Zeros in front are not judged by value; "00" is simply two allowed digits.
        QTest::newRow("leading zeros") << "00.50" << ok;
        QTest::newRow("three decimals") << "33.333" << no;
        // "100" matches only as a whole, and the other form allows at most two digits before the
        // point, so nothing may follow it.
        QTest::newRow("hundred point") << "100." << no;
        QTest::newRow("hundred with decimals") << "100.0" << no;
        QTest::newRow("sign") << "-5" << no;
        QTest::newRow("plus") << "+5" << no;
        QTest::newRow("exponent") << "1e2" << no;
        QTest::newRow("space before") << " 30" << no;
        QTest::newRow("space after") << "30 " << no;
        QTest::newRow("comma") << "30,5" << no;
        QTest::newRow("two points") << "1.2.3" << no;
        QTest::newRow("letter") << "3a" << no;
        QTest::newRow("full-width digits") << u("３０") << no;
        QTest::newRow("Arabic-Indic digits") << u("٣٠") << no;
        // A line break at the end counts as a character like any other. An expression that let its
        // end anchor stand before a final line break would judge this differently.
        QTest::newRow("new line") << "30\n" << no;
    }
    void percentValidatorJudgesAlike()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        const QValidator *shared = child<QLineEdit>("lineEdit_rate")->validator();
        // validate() takes the text and the cursor by reference, so both need variables of their
        // own; the original stays for the comparison below.
        QString edited = text;
        int position = edited.size();
        QCOMPARE(int(shared->validate(edited, position)), state);
        QCOMPARE(edited, text); // the validator judges; it never rewrites
    }

    // The stops of the Tab key in the shown window, by object name ("?" for a widget without one).
    QStringList tabStops() const
    {
        QStringList order;
        // The focus chain is a ring through every widget of the window, so the walk starts at the
        // window and ends when it comes back there.
        QWidget *w = app.get();
        while ((w = w->nextInFocusChain()) != app.get()) {
            // Labels, layout holders and hidden widgets are in the chain as well; only widgets
            // that take focus by Tab and are visible count as stops.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(app.get()))
                order << (w->objectName().isEmpty() ? QStringLiteral("?") : w->objectName());
        }
        return order;
    }
    // Expects at least one row, as the first ratio field is in the fixed part; 3 rows add
    // lineEdit_2 and lineEdit_3. The test runner calls only slots without parameters that return
    // void, so it passes over this helper and tabStops.
    static QStringList tabStopsWithRows(int rows)
    {
        QStringList order{"lineEdit_rule",    "textBrowser", "lineEdit_contractMoney",
                          "pushButton_count", "pushButton",  "pushButton_jianshao",
                          "lineEdit_rate",    "lineEdit_1"};
        for (int k = 2; k <= rows; ++k)
            order << QStringLiteral("lineEdit_%1").arg(k);
        return order;
    }

    void focusFollowsTheGrid()
    {
        app->addFKCS();
        app->addFKCS();
        // tabStops leaves out invisible fields, so the new rows must be on display before it is
        // asked.
        QTRY_VERIFY(app->ratioFields().last()->isVisible());
        QCOMPARE(tabStops(), tabStopsWithRows(3));
    }

    // The grid sits in a plain widget, and that widget in a frameless area that takes no focus
    // and is exactly as big as the grid while the grid fits on the screen.
    void holdsTheGridInAPlainWidget()
    {
        // Checked first, since every later line goes through this pointer.
        QVERIFY(area());
        QWidget *holder = area()->widget();
        // The address of the meta-object tells the exact class: a subclass with a meta-object of
        // its own would not match.
        QCOMPARE(holder->metaObject(), &QWidget::staticMetaObject);
        QCOMPARE(holder->layout(), static_cast<QLayout *>(grid()));
        QCOMPARE(area()->frameShape(), QFrame::NoFrame);
        QCOMPARE(area()->focusPolicy(), Qt::NoFocus);
        QCOMPARE(area()->size(), app->size());
        // Window, area and holder have the same size, so there is no border between them and
        // nothing to scroll.
        QCOMPARE(holder->size(), area()->size());
        QVERIFY(!area()->verticalScrollBar()->isVisible());
        QVERIFY(!area()->horizontalScrollBar()->isVisible());
    }

    // While the rows fit on the screen, each row makes the window a row taller, as a window
    // without a size of its own does. Once they do not, the window stops at the screen's height
    // and the rows scroll; Tab still reaches every field and brings it into view.
    void scrollsOnceTheRowsOutgrowTheScreen()
    {
        // The available geometry leaves out space the desktop keeps for itself, such as a task
        // bar, so it is the real limit for the window.
        const QSize room = app->screen()->availableGeometry().size();
        QWidget *holder = area()->widget();
        const int start = app->height();
        for (int k = 0; k < 3; ++k) {
            app->addFKCS();
            // The window is resized through events, hence the waiting comparison. The maximum is
            // needed because a first row may still fit into the height the window had at the
            // start.
            QTRY_COMPARE(app->height(), qMax(start, holder->minimumSizeHint().height()));
            QCOMPARE(holder->size(), area()->size());
            QVERIFY(!area()->verticalScrollBar()->isVisible()); // not even for a moment
        }
        // The comparisons above would also hold if the window never grew; this makes sure that at
        // least one of the three rows made it taller.
        QVERIFY(app->height() > start);

        // Adds rows until the content is over 200 pixels higher than the screen allows, so the
        // scrolled state is reached whatever the screen and the font.
        while (holder->minimumSizeHint().height() < room.height() + 200)
            app->addFKCS();
        QScrollBar *bar = area()->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(app->height() <= room.height());
        QVERIFY(app->width() <= room.width());
        QVERIFY(!area()->horizontalScrollBar()->isVisible());
        // The bar covers exactly the hidden part: a holder of 1000 pixels in a viewport of 768
        // would give a maximum of 232. Anything else would cut rows off or scroll past the end.
        QCOMPARE(bar->maximum(), holder->height() - area()->viewport()->height());
        checkRowsConsistent();
        QCOMPARE(tabStops(), tabStopsWithRows(app->paymentCount()));

        QLineEdit *last = app->ratioFields().last();
        // The last field must be out of view beforehand, or the check after the Tab key would
        // prove nothing. Its rectangle is mapped into the viewport's coordinates to compare the
        // two.
        QVERIFY(!area()->viewport()->rect().contains(
            QRect(last->mapTo(area()->viewport(), QPoint(0, 0)), last->size())));
        // Starts at the field before the last, so a single Tab has to move to the last one and
        // scroll it into view.
        app->ratioFields().at(app->paymentCount() - 2)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), last);
        QVERIFY(area()->viewport()->rect().contains(
            QRect(last->mapTo(area()->viewport(), QPoint(0, 0)), last->size())));

        // Stops at one row, since a further removal would open the modal warning, and nothing here
        // answers it.
        while (app->paymentCount() > 1)
            app->removeFKCS();
        QTRY_VERIFY(!bar->isVisible());
        // Once the rows fit again, the holder is back to the size of the area, as in a window that
        // never scrolled.
        QCOMPARE(holder->size(), area()->size());
    }

    // What a screen reader is told: each editable control of the shown window, in the order
    // of the toolkit's accessibility tree, with the name and description it exports.
    void namesEveryFieldForScreenReaders()
    {
        app->addFKCS();
        app->addFKCS();
        app->removeFKCS();
        app->addFKCS(); // a row added after a removal is named by its own number
        // Lets the pending show and layout events run first, so that the new fields are visible
        // when their state is read.
        QCoreApplication::processEvents();

        QStringList names;
        QString ruleDescription, paneDescription;
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(app.get());
        QVERIFY(window);
        // A queue for a breadth-first walk: nodes are taken from the front and their children
        // added at the back until none are left.
        QList<QAccessibleInterface *> pending{window};
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeFirst();
            // Children are queued before the node itself is judged, so containers that are skipped
            // below still lead to the fields inside them.
            for (int i = 0; i < node->childCount(); ++i)
                pending.append(node->child(i));
            // The result pane passes the second cast too, as a QTextBrowser is a QTextEdit.
            if (!qobject_cast<QLineEdit *>(node->object()) &&
                !qobject_cast<QTextEdit *>(node->object()))
                continue;
            QVERIFY(!node->state().invisible);
            names << node->text(QAccessible::Name);
            if (node->object() == child<QTextEdit>("lineEdit_rule"))
                ruleDescription = node->text(QAccessible::Description);
            if (node->object() == child<QTextBrowser>("textBrowser"))
                paneDescription = node->text(QAccessible::Description);
        }
        // Both lists are sorted, so the order of the walk does not matter here, but a missing,
        // extra or doubled name still does.
        names.sort();
        QStringList expected{u("规则"),        u("计算结果"),   u("合同金额："), u(" 税  率 ："),
                             u("第1次比例: "), u("第2次比例:"), u("第3次比例:")};
        expected.sort();
        QCOMPARE(names, expected);
        // The description has to name the placeholders, which someone who cannot see the default
        // rule would otherwise not learn about.
        QVERIFY(ruleDescription.contains("$lowMoney"));
        QVERIFY(paneDescription.contains(u("条款")));
    }

    // The title bar, task bar and window switcher get an icon drawn for their size: each size's
    // own picture, a size between two drawn from the next larger, and a disabled one greyed.
    void carriesItsIconInEverySize()
    {
        const QIcon icon = app->windowIcon();
        QVERIFY(!icon.isNull());
        QList<QSize> sizes;
        // The macro stands inside braces, so it has to expand to a list of numbers separated by
        // commas.
        for (int size : {PAYCLAUSE_ICON_SIZES}) {
            sizes.append(QSize(size, size));
            const QImage drawn = icon.pixmap(QSize(size, size)).toImage();
            const QImage file(QStringLiteral(":/icons/%1.png").arg(size));
            QCOMPARE(drawn.size(), QSize(size, size));
            // Compared as the toolkit keeps a picture with transparency (premultiplied): taken
            // back out of that, a half-transparent pixel's colour may round apart.
            QVERIFY2(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                         file.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     qPrintable(QString::number(size)));
        }
        // The comparison includes the order, so the icon must offer its sizes in the order of the
        // list.
        QCOMPARE(icon.availableSizes(), sizes);
        QCOMPARE(icon.pixmap(QSize(20, 20)).size(), QSize(20, 20));
        // An icon is scaled down but not up: asking for more than the largest picture returns that
        // picture. This also needs the list to end with the largest size.
        QCOMPARE(icon.pixmap(QSize(1024, 1024)).size(), sizes.last());
        const QImage disabled = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), QSize(32, 32));
        // The same size in the normal state serves as the counterpart, so the difference can come
        // only from the disabled look.
        QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32_Premultiplied) !=
                icon.pixmap(QSize(32, 32))
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void tabInTheRuleEditorInsertsATab()
    {
        auto *rule = child<QTextEdit>("lineEdit_rule");
        // The editor starts with the default rule, so it is emptied to let the comparison see the
        // typed character alone.
        rule->setPlainText(QString());
        rule->setFocus();
        QTest::keyClick(rule, Qt::Key_Tab);
        // Tab is text in this editor and does not move the focus on, although the editor is itself
        // a stop when tabbing through the window.
        QCOMPARE(rule->toPlainText(), QString("\t"));
    }
};

// Widgets need a full application object, which this macro creates before it runs the tests. The
// .moc file follows the class for the Q_OBJECT code it holds.
QTEST_MAIN(TestMyApp)
#include "test_myapp.moc"
