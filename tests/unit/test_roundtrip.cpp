// SPDX-FileCopyrightText: 2026 The payclause developers
// SPDX-License-Identifier: MIT

#include "ChangeMoney.h"
#include "core_text.h"
#include "words_reader.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The text form of an amount given in fen: at least one integer digit and two decimals.
QString amountText(bool negative, const QString &fenDigits)
{
    QString digits = fenDigits;
    // Leading zeros go until three digits are left, since the last two become the decimals:
    // 0000123 gives 123, then "1.23".
    while (digits.size() > 3 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // Short input is padded so the split below has an integer digit: 5 becomes 005, then "0.05".
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    const QString text = digits.left(digits.size() - 2) + QLatin1Char('.') + digits.right(2);
    // An amount of nothing but zeros loses its minus sign, so 000 gives "0.00" even when negative
    // is true.
    const bool zero = digits.count(QLatin1Char('0')) == digits.size();
    return (negative && !zero ? QStringLiteral("-") : QString()) + text;
}

} // namespace

// A round trip shows only that Num2MoneyFormat and readUpperCaseWords agree, so the reader is also
// held to a fixed table of words and amounts.
class TestRoundTrip : public QObject
{
    Q_OBJECT

    // Converts, reads the words back, and checks the amount comes back unchanged.
    void roundTrip(const QString &amount)
    {
        bool ok = false;
        const QString words = q(Num2MoneyFormat(u8(amount), &ok));
        // A failed check returns from this helper only; the calling loop goes on to its next
        // amount.
        QVERIFY2(ok, qPrintable(amount));
        QVERIFY2(!words.contains(QString::fromUtf8("零零")), qPrintable(amount + " " + words));
        // The comparison is of text, so the amount must already have the form amountText builds.
        QCOMPARE(readUpperCaseWords(words), amount);
    }

private slots:
    void readerKnowsTheForms_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("amount");
        QTest::newRow("whole") << QString::fromUtf8("壹仟玖佰玖拾陆元整") << "1996.00";
        QTest::newRow("zero jiao") << QString::fromUtf8("壹佰元零伍分") << "100.05";
        // 兆 counts as 10^16 here and 万亿 as 10^12, which add up to 10001000000000000.
        QTest::newRow("wan yi") << QString::fromUtf8("壹兆零壹万亿元整") << "10001000000000000.00";
        QTest::newRow("wan without yi is not 10^12") << QString::fromUtf8("壹万元整") << "10000.00";
        QTest::newRow("negative") << QString::fromUtf8("负零元零壹分") << "-0.01";
        QTest::newRow("garbage") << QString::fromUtf8("壹壹元整") << "";
        QTest::newRow("no yuan") << QString::fromUtf8("壹佰整") << "";
        QTest::newRow("trailing") << QString::fromUtf8("壹元整整") << "";
    }
    void readerKnowsTheForms()
    {
        QFETCH(QString, words);
        QFETCH(QString, amount);
        QCOMPARE(readUpperCaseWords(words), amount);
    }

    // Every single non-zero digit at every position, and every pair of positions.
    void singleAndPairedDigits()
    {
        // Nineteen digits are 17 of yuan and two decimals; p counts from the right, so p = 2 with
        // d = 5 gives "5.00".
        for (int p = 0; p < 19; ++p) {
            for (int d = 1; d <= 9; ++d) {
                QString fen(19, QLatin1Char('0'));
                fen[18 - p] = QLatin1Char(char('0' + d));
                roundTrip(amountText(false, fen));
            }
            // With q below p each pair comes once, the 7 always in the higher place: p = 2, q = 0
            // gives "7.03".
            for (int q = 0; q < p; ++q) {
                QString fen(19, QLatin1Char('0'));
                fen[18 - p] = QLatin1Char('7');
                fen[18 - q] = QLatin1Char('3');
                roundTrip(amountText(false, fen));
                roundTrip(amountText(true, fen));
            }
        }
    }

    // Random amounts of every length, with zeros in every place at every density.
    void generatedAmounts()
    {
        // The fixed seed repeats the same amounts on every run.
        QRandomGenerator rng(17);
        for (int k = 0; k < 200000; ++k) {
            const int length = 1 + int(rng.bounded(19));
            // Drawn once per amount: 0 leaves no zeros, 100 makes every digit zero.
            const int zeroPercent = int(rng.bounded(101));
            QString fen;
            for (int j = 0; j < length; ++j)
                fen.append(int(rng.bounded(100)) < zeroPercent
                               ? QLatin1Char('0')
                               : QLatin1Char(char('1' + rng.bounded(9))));
            roundTrip(amountText(rng.bounded(4) == 0, fen));
        }
    }
};

QTEST_MAIN(TestRoundTrip)
#include "test_roundtrip.moc"
