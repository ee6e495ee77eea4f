// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ChangeMoney.h"
#include "core_text.h"

#include <QTest>

class TestChangeMoney : public QObject
{
    Q_OBJECT
private slots:
    void words_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        // The amount doubles as the row's name in the test log. Empty words mean that the amount
        // must be refused.
        const auto row = [](const char *amount, const char *words) {
            QTest::newRow(amount) << QString::fromLatin1(amount) << QString::fromUtf8(words);
        };
        row("0.00", "零元整");
        // A zero 角 before a 分 is written as 零, while a zero 分 after a 角 is left out, as in the
        // next row. 整 closes an amount that has neither.
        row("0.05", "零元零伍分");
        row("0.50", "零元伍角");
        row("1.00", "壹元整");
        row("20.30", "贰拾元叁角");
        row("10.05", "壹拾元零伍分");
        row("99.99", "玖拾玖元玖角玖分");
        row("100.05", "壹佰元零伍分");
        row("105.00", "壹佰零伍元整");
        row("1996.00", "壹仟玖佰玖拾陆元整");
        row("9000.69", "玖仟元陆角玖分");
        row("1010.10", "壹仟零壹拾元壹角");
        row("10000.00", "壹万元整");
        row("100000.00", "壹拾万元整");
        // A run of zeros inside the number gives a single 零, here between 壹佰万 and 壹拾.
        row("1000010.00", "壹佰万零壹拾元整");
        // The four zeros at the end add nothing: 1001 is written out before 万, and 元 follows
        // directly.
        row("10010000.00", "壹仟零壹万元整");
        row("100000001.00", "壹亿零壹元整");
        row("200000100.00", "贰亿零壹佰元整");
        row("1000000000.00", "壹拾亿元整");
        row("1234567890000.00", "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万元整");
        row("10000000000000000.00", "壹兆元整");
        // The 亿 of a 万亿 group stands even when the 亿 section under it is all zero.
        row("1000000000000.00", "壹万亿元整");
        row("1000000000001.00", "壹万亿零壹元整");
        row("10001000000000000.00", "壹兆零壹万亿元整");
        row("10010000000000000.00", "壹兆零壹拾万亿元整");
        row("20000000010000.00", "贰拾万亿零壹万元整");
        row("1000100000000.00", "壹万零壹亿元整");
        row("1100000000000.00", "壹万壹仟亿元整");
        row("10000000000000001.00", "壹兆零壹元整");
        row("99999999999999999.99",
            "玖兆玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
        // One more than 17 digits before the point, which is beyond the words, so the row expects
        // a refusal.
        row("100000000000000000.00", "");
        // Negative amounts are written as 负 and the words of their size; zero has no sign.
        row("-0.01", "负零元零壹分");
        row("-1996.00", "负壹仟玖佰玖拾陆元整");
        row("-0.00", "零元整");
        row("-0", "零元整");
        // Text without a point is whole yuan, and the same amount gives the same words.
        row("300", "叁佰元整");
        row("300.00", "叁佰元整");
        row("0", "零元整");
        row("005.00", "伍元整");
        row("12.3", "壹拾贰元叁角");
        row("12.", "壹拾贰元整");
        // Digits below the fen are not looked at.
        row("3.3450", "叁元叁角肆分");
        row("-0.001", "零元整");
    }
    void words()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        bool ok = !words.isEmpty();
        QCOMPARE(q(Num2MoneyFormat(u8(amount), &ok)), words);
        QCOMPARE(ok, !words.isEmpty());
    }

    void refusesWhatIsNotAnAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("lone point") << ".";
        // A digit must stand before the point, though none is needed after it: "12." has words in
        // the table above.
        QTest::newRow("leading point") << ".5";
        QTest::newRow("sign alone") << "-";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("letters") << "abc";
        QTest::newRow("group separator") << "1,000.00";
        QTest::newRow("eighteen digits") << "123456789012345678";
        QTest::newRow("space") << "1 000";
    }
    void refusesWhatIsNotAnAmount()
    {
        QFETCH(QString, text);
        // Starts as true, so finding it false shows that the call itself reported the refusal.
        bool ok = true;
        QCOMPARE(q(Num2MoneyFormat(u8(text), &ok)), QString());
        QVERIFY(!ok);
    }
};

QTEST_MAIN(TestChangeMoney)
#include "test_changemoney.moc"
