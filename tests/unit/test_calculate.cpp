// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "MyApp.h"
#include "boxes.h"
#include "named_child.h"
#include "quiet.h"
#include "schedule.h"
#include "stdio_probe.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>

#include <memory>

namespace {

// The expected texts are Chinese literals in UTF-8, so they are decoded as such here rather than
// left to a default conversion.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// One clause of the window's default rule as the pane shows it. In "%1%" the first sign belongs to
// the place marker and the second is text, so a rate of 30 reads "30%".
const char *kDefaultRuleLine =
    "付款比例：%1%,小写金额：%2,大写金额：%3,税率为：%4,不含税金额：%5,税额为：%6";

// Fills the six places in a single arg() call, which replaces them in one pass, so a value holding
// a percent sign and a digit is not taken for another place. The result has no line break; callers
// add one for each payment.
QString defaultRuleLine(const char *rate, const char *low, const char *up, const char *tax,
                        const char *notax, const char *amountTax)
{
    return u(kDefaultRuleLine).arg(u(rate), u(low), u(up), u(tax), u(notax), u(amountTax));
}

} // namespace

// Drives a real window through its own widgets and judges each press of 计算 by what a user or a
// script could see: the boxes shown, the payment rows, the result pane and the trace on standard
// output. init() gives every test function, and every data row of one, a new window, so no row
// count or rule text carries over.
class TestCalculate : public QObject
{
    Q_OBJECT

    std::unique_ptr<MyApp> app;

    // Looks the widget up afresh in the current window on each call, so the accessors below still
    // work after a test has replaced `app`. A pointer kept from before that would dangle.
    template <typename T> T *child(const char *name) const
    {
        return namedChild<T>(app.get(), name);
    }
    QTextEdit *rule() const { return child<QTextEdit>("lineEdit_rule"); }
    QLineEdit *amount() const { return child<QLineEdit>("lineEdit_contractMoney"); }
    QLineEdit *tax() const { return child<QLineEdit>("lineEdit_rate"); }
    QTextBrowser *pane() const { return child<QTextBrowser>("textBrowser"); }

    // Sets the fields with setText(), which does not ask the validator, so a test can put in text
    // that typing might not produce. Rows are only ever added: with fewer `rows` than the window
    // already has, the extra fields keep their text.
    void fill(const QString &amountText, const QString &taxText, const QStringList &rows)
    {
        amount()->setText(amountText);
        tax()->setText(taxText);
        // Ends only because addFKCS() raises paymentCount(); the ratio fields are then there to be
        // indexed.
        while (app->paymentCount() < rows.size())
            app->addFKCS();
        for (int k = 0; k < rows.size(); ++k)
            app->ratioFields().at(k)->setText(rows.at(k));
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (QLineEdit *f : app->ratioFields())
            texts << f->text();
        return texts;
    }
    // Presses 计算, answering each box with `answer`; returns the boxes shown.
    QList<SeenBox> press(QMessageBox::StandardButton answer = QMessageBox::NoButton)
    {
        // Has to exist before the click: a modal box holds up mouseClick() until something answers
        // it.
        BoxAnswerer answerer(answer);
        QTest::mouseClick(child<QPushButton>("pushButton_count"), Qt::LeftButton);
        return answerer.seen;
    }

private slots:
    void initTestCase() { quietOffscreenPlatform(); }
    // Runs before each test and each data row. Waiting for the window to be exposed means that it
    // is laid out and mapped before clicks, key presses and geometry checks rely on it.
    void init()
    {
        app = std::make_unique<MyApp>();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    }
    // Also runs after a test that failed halfway, so its window never stands beside the next one.
    void cleanup() { app.reset(); }

    // The capture itself: a trace longer than a pipe holds, written as the trace is, reaches
    // the test whole.
    void captureTakesMoreThanAPipeHolds()
    {
        const QByteArray line(1023, 'x');
        bool written = true;
        const QByteArray trace = captureStandardOutput([&] {
            // The write stands before `&& written`, so one failure does not stop the remaining
            // writes from being tried.
            for (int i = 0; i < 256; ++i)
                written = writeToStandardOutput((line + '\n').toStdString()) && written;
        });
        QVERIFY(written);
        QCOMPARE(trace.size(), 256 * 1024);
        QVERIFY(trace.startsWith(line + '\n') && trace.endsWith(line + '\n'));
    }

    // 30 and 50 come to 80, so the window asks, and Yes adds a third row of 20. Tax is split out
    // of each amount: 300 / 1.13 gives 265.49 without tax, and the tax is the difference, 34.51.
    void typicalRunGivesThreeLines()
    {
        fill("1000", "13", {"30", "50"});
        QList<SeenBox> seen;
        const QByteArray trace = captureStandardOutput([&] { seen = press(QMessageBox::Yes); });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].icon, QMessageBox::Question);
        QCOMPARE(seen[0].title, u("提示"));
        QCOMPARE(seen[0].text, u("合同付款比例合计不是100%，最后一期比例和金额会倒算哦？"));
        QCOMPARE(seen[0].buttons, QMessageBox::Yes | QMessageBox::No);

        QCOMPARE(app->paymentCount(), 3);
        QCOMPARE(rowTexts(), (QStringList{"30", "50", "20"}));
        QCOMPARE(pane()->toPlainText(),
                 defaultRuleLine("30", "300.00", "叁佰元整", "13", "265.49", "34.51") + "\n" +
                     defaultRuleLine("50", "500.00", "伍佰元整", "13", "442.48", "57.52") + "\n" +
                     defaultRuleLine("20", "200.00", "贰佰元整", "13", "176.99", "23.01") + "\n");
        // One "ratio amount" line for each payment, then a line with the totals.
        QCOMPARE(trace, QByteArray("30 300.00\n50 500.00\n20 200.00\n100 1000.00\n"));

        // The rows now total 100: the next press computes without asking.
        const QString first = pane()->toPlainText();
        // Emptied first, so that the comparison below can pass only if this press wrote the text
        // again.
        pane()->clear();
        captureStandardOutput([&] { seen = press(QMessageBox::Yes); });
        QCOMPARE(seen.size(), 0);
        QCOMPARE(app->paymentCount(), 3);
        QCOMPARE(pane()->toPlainText(), first);
    }

    // Each row is refused with one message. Several hold two faults at once, and the message
    // expected then fixes the order in which the checks run.
    void refusesAndChangesNothing_data()
    {
        QTest::addColumn<QString>("ruleText");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("taxText");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        // Stands for "leave the new window's own rule alone"; it is never put into the rule field.
        const QString keep = QStringLiteral("<default>");
        // Has no tax placeholder, so an empty tax rate is no fault with this rule.
        const QString noTax = u("第$rate期：$lowMoney元（$upMoney）");

        QTest::newRow("tax placeholder without tax rate")
            << keep << "1000"
            << "" << QStringList{"100"} << u("规则中有\"$tax\",但是未输入税率！");
        QTest::newRow("tax message comes before the amount's")
            << keep << ""
            << "" << QStringList{"100"} << u("规则中有\"$tax\",但是未输入税率！");
        QTest::newRow("no amount") << noTax << ""
                                   << "" << QStringList{"100"} << u("请输入合同金额！");
        // Both the amount and the second ratio are empty; the amount is the one reported.
        QTest::newRow("amount is tested before the rows")
            << keep << ""
            << "13" << QStringList{"50", ""} << u("请输入合同金额！");
        QTest::newRow("empty ratio field")
            << keep << "1000"
            << "13" << QStringList{"50", ""} << u("付款比例不能为空！");
        QTest::newRow("total above 100")
            << keep << "1000"
            << "13" << QStringList{"60", "50"} << u("合同付款比例合计大于100%");
        // This row and the next two are beginnings of a number, not numbers: a point, a sign, and
        // an exponent mark with no digits after it.
        QTest::newRow("amount lone point")
            << keep << "."
            << "13" << QStringList{"100"} << u("合同金额不是有效的数字！");
        QTest::newRow("amount sign alone")
            << keep << "-"
            << "13" << QStringList{"100"} << u("合同金额不是有效的数字！");
        QTest::newRow("amount exponent mark")
            << keep << "1e"
            << "13" << QStringList{"100"} << u("合同金额不是有效的数字！");
        QTest::newRow("amount group separator")
            << keep << "1,000"
            << "13" << QStringList{"100"} << u("合同金额不是有效的数字！");
        QTest::newRow("amount 10^17")
            << keep << "100000000000000000"
            << "13" << QStringList{"100"} << u("合同金额过大，无法转换为大写金额！");
        // The limit holds for the size of the amount whatever its sign, and for exponent notation
        // as for plain digits.
        QTest::newRow("amount -10^20")
            << keep << "-1e20"
            << "13" << QStringList{"100"} << u("合同金额过大，无法转换为大写金额！");
        // Gets a message of its own, apart from the one for amounts too large to be put into
        // words.
        QTest::newRow("amount beyond exact reach")
            << keep << "1e99999"
            << "13" << QStringList{"100"} << u("合同金额超出可计算的范围！");
        // Three decimals that are not zero cannot be whole fen. "1.00e-2" in
        // normalisesAWholeFenAmount() has an exponent too, but comes to exactly 0.01 and is
        // accepted.
        QTest::newRow("amount below the fen")
            << keep << "1.234e0"
            << "13" << QStringList{"100"} << u("合同金额只能精确到分！");
        // The ratio totals 50, which would otherwise bring up the question; the bad tax rate has
        // to be refused before it.
        QTest::newRow("tax rate lone point")
            << keep << "1000"
            << "." << QStringList{"50"} << u("税率不是有效的数字！");
        QTest::newRow("tax rate checked with the amount")
            << keep << "1000"
            << "." << QStringList{""} << u("税率不是有效的数字！");
        // The message counts payments from 1, so the field at index 1 is named as the 2nd.
        QTest::newRow("ratio lone point")
            << keep << "1000"
            << "13" << QStringList{"50", "."} << u("第2次比例不是有效的数字！");
        // The rule contains "$tax" only as the start of "$tax_rate", and that is enough to need a
        // tax rate. Half a surrogate pair in front of it must not hide it.
        QTest::newRow("a lone surrogate before $tax_rate")
            << QString(QChar(0xD800)) + "$tax_rate"
            << "1000"
            << "" << QStringList{"100"} << u("规则中有\"$tax\",但是未输入税率！");
        // Each payment repeats the 500000 characters plus its rate, so 30 and 50 alone pass a
        // million, and the 20 left over would add half a million more. The refusal must come
        // instead of the question, not after it.
        QTest::newRow("a result over a million characters, before the question")
            << QString(500000, QChar(0x4E00)) + "$rate"
            << "1000"
            << "" << QStringList{"30", "50"}
            << u("计算结果超过100万个字符，请缩短规则或减少付款次数！");
        // This rule never shows the tax rate, yet a rate that is filled in must still be a number.
        QTest::newRow("unread tax rate still checked")
            << noTax << "1000"
            << "." << QStringList{"100"} << u("税率不是有效的数字！");
    }
    void refusesAndChangesNothing()
    {
        QFETCH(QString, ruleText);
        QFETCH(QString, amountText);
        QFETCH(QString, taxText);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        if (ruleText != QStringLiteral("<default>"))
            rule()->setPlainText(ruleText);
        fill(amountText, taxText, rows);
        // A marker from an imagined earlier press: a refusal that cleared or rewrote the pane
        // would lose it.
        pane()->setPlainText(u("旧的结果"));
        // Read back from the field, not taken from `ruleText`, which may be the "<default>"
        // marker.
        const QString ruleBefore = rule()->toPlainText();

        QList<SeenBox> seen;
        const QByteArray trace = captureStandardOutput([&] { seen = press(QMessageBox::Ok); });
        // Exactly one box: the first fault ends the run, with no second message and no question
        // before it.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].icon, QMessageBox::Critical);
        QCOMPARE(seen[0].title, u("错误"));
        QCOMPARE(seen[0].text, message);
        QCOMPARE(app->paymentCount(), rows.size());
        QCOMPARE(rowTexts(), rows);
        QCOMPARE(amount()->text(), amountText);
        QCOMPARE(tax()->text(), taxText);
        QCOMPARE(rule()->toPlainText(), ruleBefore);
        QCOMPARE(pane()->toPlainText(), u("旧的结果"));
        QVERIFY(trace.isEmpty());
    }

    void declinedRemainderChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        // NoButton stands for leaving the box without choosing a button.
        QTest::newRow("Escape") << int(QMessageBox::NoButton);
    }
    void declinedRemainderChangesNothing()
    {
        QFETCH(int, answer);
        fill("1000", "13", {"30", "50"});
        pane()->setPlainText(u("旧的结果"));
        QList<SeenBox> seen;
        const QByteArray trace =
            captureStandardOutput([&] { seen = press(QMessageBox::StandardButton(answer)); });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].icon, QMessageBox::Question);
        QCOMPARE(app->paymentCount(), 2);
        // The missing 20 must not have been added as a third row before the answer was known.
        QCOMPARE(rowTexts(), (QStringList{"30", "50"}));
        QCOMPARE(pane()->toPlainText(), u("旧的结果"));
        QVERIFY(trace.isEmpty());
    }

    // The last payment takes what the others leave, even when no row is added: 33.34% of 10 is
    // 3.334, which would round to 3.33, but 10 - 3.33 - 3.33 gives 3.34. With no tax rate,
    // "$amount_tax" stays in the text as it is and is not refused as "$tax" would be.
    void computesWithoutAskingAtExactlyHundred()
    {
        fill("10", "", {"33.33", "33.33", "33.34"});
        rule()->setPlainText("$rate $lowMoney $upMoney $amount_tax");
        QList<SeenBox> seen;
        captureStandardOutput([&] { seen = press(QMessageBox::Yes); });
        QCOMPARE(seen.size(), 0);
        QCOMPARE(app->paymentCount(), 3);
        QCOMPARE(pane()->toPlainText(), u("33.33 3.33 叁元叁角叁分 $amount_tax\n"
                                          "33.33 3.33 叁元叁角叁分 $amount_tax\n"
                                          "33.34 3.34 叁元叁角肆分 $amount_tax\n"));
    }

    // The added ratio keeps the decimals of the row it completes: 100 less "0.0" is written
    // "100.0", not "100". A row of zero is still a payment and gets its own clause.
    void remainderOfAZeroRowShowsItsTextForm()
    {
        fill("1000", "13", {"0.0"});
        QList<SeenBox> seen;
        captureStandardOutput([&] { seen = press(QMessageBox::Yes); });
        QCOMPARE(seen.size(), 1);
        QCOMPARE(rowTexts(), (QStringList{"0.0", "100.0"}));
        QVERIFY(
            pane()->toPlainText().startsWith(u("付款比例：0.0%,小写金额：0.00,大写金额：零元整")));
    }

    // 0.01 / 1.13 is about 0.0088, which rounds up to 0.01, so nothing is left for the tax.
    void normalisesAWholeFenAmount()
    {
        rule()->setPlainText("$lowMoney $upMoney $amount_notax+$amount_tax");
        fill("1.00e-2", "13", {"100"});
        captureStandardOutput([&] { press(QMessageBox::Yes); });
        QCOMPARE(pane()->toPlainText(), u("0.01 零元零壹分 0.01+0.00\n"));
    }

    // The last payment is worked out backwards here too: -1000 less -300 leaves -700. In words the
    // sign becomes a leading 负.
    void negativeAmountsCarryTheirSign()
    {
        rule()->setPlainText("$lowMoney $upMoney");
        fill("-1000", "", {"30", "70"});
        captureStandardOutput([&] { press(QMessageBox::Yes); });
        QCOMPARE(pane()->toPlainText(), u("-300.00 负叁佰元整\n-700.00 负柒佰元整\n"));
    }

    void markupOnTheFirstLineShowsAsMarkup()
    {
        rule()->setPlainText("<b>$rate</b>");
        fill("1000", "", {"50", "50"});
        captureStandardOutput([&] { press(QMessageBox::Yes); });
        QCOMPARE(pane()->toPlainText(), QString("50 50 ")); // line breaks read as spaces
        const QString html = pane()->toHtml(); // bold: weight 600 in Qt 5's markup, 700 in Qt 6's
        QVERIFY(html.contains("font-weight:600") || html.contains("font-weight:700"));

        // Same window and same two rows of 50; only the rule changes. The tags now come after a
        // line break, so they are shown as typed and the line breaks survive.
        rule()->setPlainText("$rate\n<b>x</b>"); // no tag before the first line break
        captureStandardOutput([&] { press(QMessageBox::Yes); });
        QCOMPARE(pane()->toPlainText(), QString("50\n<b>x</b>\n50\n<b>x</b>\n"));
    }

    // The pane's own scroll bar follows the text it shows, from press to press: there when the
    // text is taller than the pane, gone when a later text fits.
    void paneScrollBarFollowsTheText()
    {
        QStringList rows;
        // 40 times 2.5 is exactly 100, so press() meets no question and needs no answer.
        for (int k = 0; k < 40; ++k)
            rows << "2.5";
        fill("1000", "", rows);
        QScrollBar *bar = pane()->verticalScrollBar();
        QVERIFY(!bar->isVisible());
        // Seven lines for each payment, 280 in all, against 40 for "$rate" alone. Going tall,
        // short, tall shows the bar both leaving and coming back.
        const QString tall = "$rate\n\n\n\n\n\n";
        for (const QString &text : {tall, QString("$rate"), tall}) {
            rule()->setPlainText(text);
            captureStandardOutput([&] { press(); });
            QCOMPARE(pane()->toPlainText(),
                     QString(text + "\n").replace("$rate", "2.5").repeated(40));
            QCOMPARE(pane()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
            // Retried, because the layout and the bar may settle only once events have been
            // processed.
            QTRY_COMPARE(bar->isVisible(), text == tall);
            // The bar's range is the part of the document that does not fit in the viewport, and 0
            // when all of it fits.
            QTRY_COMPARE(bar->maximum(), qMax(0, int(pane()->document()->size().height()) -
                                                     pane()->viewport()->height()));
        }
    }

    // The amount field follows the desktop's locale. What it admits from the keyboard is read
    // in that locale, or refused: never read as another amount.
    void readsTheAmountAsTheFieldShowsIt_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // the pane, or the refusal's text
        const QString refused = u("合同金额不是有效的数字！");
        QTest::newRow("C") << "C"
                           << "1000.5"
                           << "1000.50";
        QTest::newRow("en_US") << "en_US"
                               << "1000.5"
                               << "1000.50";
        // Neither 1000 nor 1: a group separator is refused, even where the locale writes one.
        QTest::newRow("en_US group") << "en_US"
                                     << "1,000" << refused;
        QTest::newRow("zh_CN") << "zh_CN"
                               << "1000.5"
                               << "1000.50";
        QTest::newRow("zh_CN exponent") << "zh_CN"
                                        << "1.5e3"
                                        << "1500.00";
        QTest::newRow("de_DE comma") << "de_DE"
                                     << "1000,5"
                                     << "1000.50";
        // A German reader means one thousand, a parser expecting a decimal point would read one;
        // refusing avoids choosing wrongly.
        QTest::newRow("de_DE thousand") << "de_DE"
                                        << "1.000" << refused;
        QTest::newRow("es_ES thousand") << "es_ES"
                                        << "1.000" << refused;
        QTest::newRow("id_ID comma") << "id_ID"
                                     << "2,25"
                                     << "2.25";
        QTest::newRow("vi_VN thousand") << "vi_VN"
                                        << "1.000,5" << refused;
    }
    void readsTheAmountAsTheFieldShowsIt()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        app = std::make_unique<MyApp>(); // the validator takes the locale it is made in
        // Put back at once, before any check below can return early and leave the other tests in
        // this locale.
        QLocale::setDefault(before);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.get()));

        rule()->setPlainText("$lowMoney");
        // Real key presses, unlike the setText() in fill(), so the field's validator judges every
        // character.
        QTest::keyClicks(amount(), typed);
        QCOMPARE(amount()->text(), typed); // the field admits it
        app->ratioFields().at(0)->setText("100");
        QList<SeenBox> seen;
        captureStandardOutput([&] { seen = press(QMessageBox::Ok); });
        // Tells the two kinds of expected result apart: the refusals open with 合同, the amounts
        // with a digit.
        if (result.startsWith(u("合同"))) {
            QCOMPARE(seen.size(), 1);
            QCOMPARE(seen[0].text, result);
            QVERIFY(pane()->toPlainText().isEmpty());
        } else {
            QCOMPARE(seen.size(), 0);
            QCOMPARE(pane()->toPlainText(), result + "\n");
        }
    }

    // A pasted rule may name files. Showing the clause, drawing it and clicking its link must
    // open none of them, and the clause stays in the pane.
    void resultPaneOpensNothingTheRuleNames()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString clause = dir.filePath("clause.txt");
        // A real image that can be decoded, so a pane that did load it would have something to
        // draw.
        const QString seal = dir.filePath("seal.png");
        const QString style = dir.filePath("style.css");
        QFile text(clause);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("secret text from elsewhere");
        text.close();
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(seal));
        QFile css(style);
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("b { color: red; }");
        css.close();

        // Begun only after the three files are written and closed, so the test's own opens are not
        // counted.
        FolderOpenWatch watch(dir.path());

        const QString fileUrl = QUrl::fromLocalFile(clause).toString();
        // Names the files both by URL and by plain path, and as link, image, style sheet and
        // background, since each could be loaded in a different way.
        rule()->setPlainText(QString("<a href=\"%1\">link</a> <img src=\"%2\"> "
                                     "<img src=\"%3\"> <link rel=\"stylesheet\" href=\"%4\">"
                                     "<span style=\"background-image: url(%2)\">$rate</span>")
                                 .arg(fileUrl, seal, QUrl::fromLocalFile(seal).toString(), style));
        fill("1000", "13", {"100"});
        captureStandardOutput([&] { press(QMessageBox::Yes); });
        const QString shown = pane()->toPlainText();
        QVERIFY(shown.startsWith("link "));
        pane()->grab(); // lays the clause out and draws it, images included

        // Click the link where the pane shows it.
        QTextCursor onLink;
        // The link is found by its character format, because its place on screen depends on fonts
        // and layout.
        for (QTextBlock b = pane()->document()->begin(); b.isValid() && onLink.isNull();
             b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isAnchor()) {
                    onLink = QTextCursor(pane()->document());
                    // One past the start of the link, so the cursor stands after its first letter;
                    // the 2 pixels taken off below move the click back onto that letter.
                    onLink.setPosition(it.fragment().position() + 1);
                    break;
                }
            }
        }
        QVERIFY(!onLink.isNull());
        const QPoint at = pane()->cursorRect(onLink).center() - QPoint(2, 0);
        QSignalSpy clicked(pane(), &QTextBrowser::anchorClicked);
        QTest::mouseClick(pane()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(clicked.count(), 1); // the click did reach the link
        // Lets anything the click has queued run, and the second grab() draws the result, before
        // the pane is compared.
        QCoreApplication::processEvents();
        pane()->grab();

        QCOMPARE(pane()->toPlainText(), shown);
        // An empty source shows that the browser did not move to the link's target.
        QVERIFY(pane()->source().isEmpty());
        // The checks on the pane come first, so they still count where opens cannot be watched.
        if (!watch.available())
            QSKIP("this system does not tell when a file is opened: the pane showed none");
        QVERIFY(!watch.sawOpen()); // no file in the folder was opened or read
    }

    // The trace has nowhere to go: the window must carry on all the same.
    void carriesOnWithStandardOutputClosed()
    {
        fill("1000", "13", {"100"});
        QList<SeenBox> seen;
        // There is no trace to compare here; what matters is that the pane is filled as usual and
        // no box appears.
        withStandardOutputClosed([&] { seen = press(QMessageBox::Yes); });
        QCOMPARE(seen.size(), 0);
        QCOMPARE(pane()->toPlainText(),
                 defaultRuleLine("100", "1000.00", "壹仟元整", "13", "884.96", "115.04") + "\n");
    }

    void carriesOnWithAPipeNobodyReads()
    {
        fill("1000", "13", {"30", "50"});
        QList<SeenBox> seen;
        // Writing to a pipe with no reader raises SIGPIPE, which by default ends the process, so
        // reaching the checks below is part of the test.
        QVERIFY(withStandardOutputToAPipeNobodyReads([&] { seen = press(QMessageBox::Yes); }));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(app->paymentCount(), 3);
        // One line break for each clause: 30, 50 and the 20 added.
        QCOMPARE(pane()->toPlainText().count('\n'), 3);
    }
};

// Makes a QApplication before the tests run, which widgets need; a guiless main would not do.
QTEST_MAIN(TestCalculate)
#include "test_calculate.moc"
