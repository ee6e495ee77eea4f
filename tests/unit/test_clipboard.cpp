// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

// What the result pane puts on the clipboard, copied as a person copies it (Ctrl+A or a
// selection, then Ctrl+C): the formats offered, the plain text and the HTML, compared whole.
#include "MyApp.h"
#include "boxes.h"
#include "named_child.h"
#include "quiet.h"
#include "stdio_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

const char *kHead = "<html><head><meta charset=\"utf-8\"></head><body><!--StartFragment-->";
const char *kTail = "<!--EndFragment--></body></html>";

// What the clipboard holds before each copy: a copy of nothing leaves it.
const QString kLeftAlone = QStringLiteral("之前的");

QString html(const char *body)
{
    return u(kHead) + u(body) + u(kTail);
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<MyApp> app;

    template <typename T> T *child(const char *name) const
    {
        return namedChild<T>(app.get(), name);
    }
    QTextBrowser *pane() const { return child<QTextBrowser>("textBrowser"); }

    // The rule and fields set, 计算 pressed (Yes to a remainder question).
    void compute(const QString &rule, const QString &amount, const QString &tax,
                 const QStringList &rows)
    {
        if (!rule.isNull())
            child<QTextEdit>("lineEdit_rule")->setPlainText(rule);
        child<QLineEdit>("lineEdit_contractMoney")->setText(amount);
        child<QLineEdit>("lineEdit_rate")->setText(tax);
        while (app->paymentCount() < rows.size())
            app->addFKCS();
        for (int k = 0; k < rows.size(); ++k)
            app->ratioFields().at(k)->setText(rows.at(k));
        captureStandardOutput([&] {
            BoxAnswerer answerer(QMessageBox::Yes);
            QTest::mouseClick(child<QPushButton>("pushButton_count"), Qt::LeftButton);
        });
    }
    // Selects [from, to) of the pane's text (to < 0: Ctrl+A) and presses Ctrl+C.
    const QMimeData *copied(int from, int to)
    {
        QGuiApplication::clipboard()->setText(kLeftAlone);
        pane()->setFocus();
        if (to < 0) {
            QTest::keyClick(pane(), Qt::Key_A, Qt::ControlModifier);
        } else {
            QTextCursor cursor = pane()->textCursor();
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            pane()->setTextCursor(cursor);
        }
        QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->mimeData();
    }

private slots:
    void initTestCase() { quietOffscreenPlatform(); }
    void init()
    {
        app = std::make_unique<MyApp>();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }
    void cleanup() { app.reset(); }

    void copiesTheClause_data()
    {
        QTest::addColumn<QString>("rule"); // null: the default rule
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");       // -1: Ctrl+A
        QTest::addColumn<QString>("text"); // kLeftAlone: the clipboard left as it was
        QTest::addColumn<QString>("html"); // empty: no HTML offered

        const QString typical = u(
            "付款比例：30%,小写金额：300.00,大写金额：叁佰元整,税率为：13,不含税金额：265.49,税额为：34.51\n"
            "付款比例：50%,小写金额：500.00,大写金额：伍佰元整,税率为：13,不含税金额：442.48,税额为：57.52\n"
            "付款比例：20%,小写金额：200.00,大写金额：贰佰元整,税率为：13,不含税金额：176.99,税额为：23.01");
        const QStringList typicalRows{"30", "50"};
        // Plain text only: nothing a word processor would prefer, so the clause takes the
        // contract's own style; no empty line from the result's closing newline.
        QTest::newRow("typical run, all")
            << QString() << "13" << typicalRows << 0 << -1 << typical << QString();
        QTest::newRow("part of one line")
            << QString() << "13" << typicalRows << 14 << 20 << u("300.00") << QString();
        const int second = typical.indexOf('\n') + 1;
        QTest::newRow("across a line break")
            << QString() << "13" << typicalRows << second - 10 << second + 5
            << u("税额为：34.51\n付款比例：") << QString();
        // Nothing that shows: the clipboard is left as it was.
        QTest::newRow("the closing newline alone selected")
            << QString() << "13" << typicalRows << typical.size() << typical.size() + 1
            << kLeftAlone << QString();
        QTest::newRow("a rule of two lines")
            << u("第$rate期\n金额$lowMoney元") << "" << QStringList{"40", "60"} << 0 << -1
            << u("第40期\n金额400.00元\n第60期\n金额600.00元") << QString();
        QTest::newRow("a rule with a blank line of its own")
            << u("第$rate期\n") << "" << QStringList{"40", "60"} << 0 << -1
            << u("第40期\n\n第60期\n") << QString();

        // Markup: the user's own, as the pane shows it, and nothing of the pane's.
        QTest::newRow("markup: bold, one paragraph per installment")
            << u("<p><b>第$rate期</b>付款$lowMoney元</p>") << "" << QStringList{"40", "60"} << 0
            << -1 << u("第40期付款400.00元\n第60期付款600.00元")
            << html("<div><b>第40期</b>付款400.00元</div><b>第60期</b>付款600.00元");
        QTest::newRow("markup: line breaks, the last one left out")
            << u("<b>第$rate期</b><br>") << "" << QStringList{"40", "60"} << 0 << -1
            << u("第40期\n第60期") << html("<b>第40期</b><br><b>第60期</b>");
        QTest::newRow("markup: italic, underline, colour, size, super- and subscript")
            << u("<p><i>斜</i><u>线</u><font color=\"#c00000\">红</font><font size=\"5\">大</font>"
                 "m<sup>2</sup>H<sub>2</sub>O $rate</p>")
            << "" << QStringList{"100"} << 0 << -1 << u("斜线红大m2H2O 100")
            << html("<i>斜</i><u>线</u><span style=\"color:#c00000\">红</span><font size=\"5\">大"
                    "</font>m<sup>2</sup>H<sub>2</sub>O 100");
        QTest::newRow("markup: a named anchor is no link, its underline stays")
            << u("<a name=\"x\"><u>第$rate期</u></a>") << "" << QStringList{"100"} << 0 << -1
            << u("第100期") << html("<u>第100期</u>");
        QTest::newRow("markup: a script, an image and a link bring nothing")
            << u("<p>$rate%<script>alert(1)</script><img src=\"http://127.0.0.1:9/a.png\">"
                 "<a href=\"http://127.0.0.1:9/\">看</a></p>")
            << "" << QStringList{"100"} << 0 << -1 << u("100%看") << html("100%看");
        QTest::newRow("markup: a font's name, with nothing that ends the attribute")
            << u("<p><font face=\"宋体&quot;;x:'\">字</font>$rate</p>") << "" << QStringList{"100"}
            << 0 << -1 << u("字100") << html("<span style=\"font-family:'宋体x:'\">字</span>100");
        QTest::newRow("markup: a heading keeps its level, not the pane's size")
            << u("<h2>第$rate期</h2>") << "" << QStringList{"100"} << 0 << -1 << u("第100期")
            << html("<h2>第100期</h2>");
        // A table as rows and cells: a tab between cells, a line break after each row, and in
        // HTML the rule's table without the pane's borders or widths.
        QTest::newRow("markup: a table, whole")
            << u("<table><tr><td>第$rate期</td><td>$lowMoney</td></tr></table>") << ""
            << QStringList{"40", "60"} << 0 << -1 << u("第40期\t400.00\n第60期\t600.00")
            << html("<table><tr><td>第40期</td><td>400.00</td></tr></table>"
                    "<table><tr><td>第60期</td><td>600.00</td></tr></table>");
        QTest::newRow("markup: a table of two rows with markup in a cell")
            << u("<table border=\"1\" width=\"100%\"><tr><td><b>第$rate期</b></td></tr>"
                 "<tr><td>$lowMoney</td></tr></table>")
            << "" << QStringList{"100"} << 0 << -1 << u("第100期\n1000.00")
            << html("<table><tr><td><b>第100期</b></td></tr><tr><td>1000.00</td></tr></table>");
        // From one cell to another: the rectangle of cells the pane shows selected, whole.
        QTest::newRow("markup: from one table cell to another, the cells between")
            << u("<table><tr><td>第$rate期</td><td>$lowMoney</td></tr>"
                 "<tr><td>$upMoney</td><td>元</td></tr></table>")
            << "" << QStringList{"100"} << 9 << 17 << u("第100期\t1000.00\n壹仟元整\t元")
            << html("<table><tr><td>第100期</td><td>1000.00</td></tr>"
                    "<tr><td>壹仟元整</td><td>元</td></tr></table>");
        // A colour only as the pane paints it.
        QTest::newRow("markup: a transparent background is no colour")
            << u("<span style=\"background-color:transparent\">第$rate期</span> $lowMoney") << ""
            << QStringList{"100"} << 0 << -1 << u("第100期 1000.00") << html("第100期 1000.00");
        QTest::newRow("markup: colours the pane does not paint, and one it does")
            << u("<font color=\"nonsense\">甲</font><span style=\"color:transparent\">乙</span>"
                 "<span style=\"color:rgba(255,0,0,0)\">丙</span><font color=\"red\">丁</font>"
                 "<span style=\"background-color:#ff0\">戊</span>$rate")
            << "" << QStringList{"100"} << 0 << -1 << u("甲乙丙丁戊100")
            << html("甲乙丙<span style=\"color:#ff0000\">丁</span>"
                    "<span style=\"background-color:#ffff00\">戊</span>100");
        QTest::newRow("markup: a line break in a font's name, removed")
            << u("<font face=\"a&#10;b\" color=\"red\">字</font>$rate") << "" << QStringList{"100"}
            << 0 << -1 << u("字100")
            << html("<span style=\"font-family:'ab';color:#ff0000\">字</span>100");
        QTest::newRow("markup: a size no word processor takes is left out")
            << u("<span style=\"font-size:100000pt\">大</span><span style=\"font-size:14pt\">中</span>"
                 "$rate")
            << "" << QStringList{"100"} << 0 << -1 << u("大中100")
            << html("大<span style=\"font-size:14pt\">中</span>100");
        QTest::newRow("markup: code, tt, kbd and samp as the generic monospace")
            << u("<p><code>c</code><tt>t</tt><kbd>k</kbd><samp>s</samp>$rate</p>") << ""
            << QStringList{"100"} << 0 << -1 << u("ctks100")
            << html("<span style=\"font-family:monospace\">ctks</span>100");
        QTest::newRow("markup: pre keeps its spaces and tab")
            << u("<pre>a    b\tc $rate</pre>") << "" << QStringList{"100"} << 0 << -1
            << u("a    b\tc 100")
            << html("<pre><span style=\"font-family:monospace\">a    b\tc 100</span></pre>");
        // The clause's end: no empty paragraph, no trailing space, inside inline markup too.
        QTest::newRow("markup: a closing <br> inside bold")
            << u("<b>第$rate期<br></b>") << "" << QStringList{"40", "60"} << 0 << -1
            << u("第40期\n第60期") << html("<b>第40期<br>第60期</b>");
        QTest::newRow("markup: an unclosed bold, no space at the end")
            << u("<b>第$rate期") << "" << QStringList{"40", "60"} << 0 << -1 << u("第40期 第60期")
            << html("<b>第40期 第60期</b>");
        // Part of a paragraph: its characters' formatting, not its heading; all of it: the heading.
        QTest::newRow("markup: two digits of a heading, no heading")
            << u("<h1>第$rate期付款</h1>") << "" << QStringList{"40"} << 1 << 3 << u("40")
            << html("<font size=\"6\"><b>40</b></font>");
        QTest::newRow("markup: a whole heading and the next line")
            << u("<h1>第$rate期付款</h1>") << "" << QStringList{"40", "60"} << 0 << -1
            << u("第40期付款\n第60期付款") << html("<h1>第40期付款</h1><h1>第60期付款</h1>");
        QTest::newRow("markup: part of a bold word")
            << u("<p><b>第$rate期</b>付款</p>") << "" << QStringList{"100"} << 1 << 6
            << u("100期付") << html("<b>100期</b>付");
    }
    void copiesTheClause()
    {
        QFETCH(QString, rule);
        QFETCH(QString, tax);
        QFETCH(QStringList, rows);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(QString, html);
        compute(rule, "1000", tax, rows);
        const QString shown = pane()->toPlainText();
        const QMimeData *data = copied(from, to);
        QVERIFY(data);
        QCOMPARE(data->text(), text);
        QCOMPARE(data->hasHtml(), !html.isEmpty());
        if (!html.isEmpty())
            QCOMPARE(data->html(), html);
        QStringList formats = data->formats();
        formats.sort();
        const QStringList offered =
            html.isEmpty() ? QStringList{"text/plain"} : QStringList{"text/html", "text/plain"};
        QCOMPARE(formats, offered);
        // What the pane shows is left as it was.
        QCOMPARE(pane()->toPlainText(), shown);
    }

    // A result with nothing that shows: Ctrl+A, Ctrl+C and the context menu's copy leave the
    // clipboard as it was.
    void copiesNothingThatDoesNotShow()
    {
        compute(u("<b></b>"), "1000", "", {"100"});
        QGuiApplication::clipboard()->setText(kLeftAlone);
        pane()->setFocus();
        QTest::keyClick(pane(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kLeftAlone);
    }

    // The pane follows no link, so its menu offers no link's address; copy and select all stay.
    void menuOffersNoLinkAddress()
    {
        compute(u("<a href=\"javascript:alert(1)\">第$rate期</a>"), "1000", "", {"100"});
        QTest::keyClick(pane(), Qt::Key_A, Qt::ControlModifier);
        const QRect link = pane()->cursorRect(QTextCursor(pane()->document()));
        const QPoint at = link.center() + QPoint(4, 0);
        QMenu *menu = nullptr;
        QTimer::singleShot(0, this, [&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QStringList names;
            if (menu) {
                for (QAction *action : menu->actions())
                    names << action->objectName();
                menu->close();
            }
            QCOMPARE(names.contains(u("link-copy")), false);
            QCOMPARE(names.contains(u("edit-copy")), true);
            QCOMPARE(names.contains(u("select-all")), true);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(pane()->viewport(), &event);
        QTRY_VERIFY(menu);
        // Under the mouse there was a link: the toolkit's own menu would offer its address.
        QVERIFY(!pane()->anchorAt(at).isEmpty());
    }

    // Nothing selected, nothing computed yet: the clipboard is left alone.
    void copiesNothingWithoutASelection()
    {
        QGuiApplication::clipboard()->setText(kLeftAlone);
        pane()->setFocus();
        QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), kLeftAlone);
    }
};

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
